#!/usr/bin/env bash
# The CSV reader under libFuzzer: tests/fuzz/run-csv-fuzz.sh [SECONDS].
# Keep each crashing input as a test case of CsvReaderTest.
exec "$(dirname "$0")/run-fuzz.sh" csv_reader_fuzz seeds 4096 "${1:-300}"
