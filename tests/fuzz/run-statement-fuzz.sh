#!/usr/bin/env bash
# The bank statement readers (CAMT, MT940, ZIP) under libFuzzer:
# tests/fuzz/run-statement-fuzz.sh [SECONDS]. Keep each crashing input as a
# test case of StatementReaderTest.
exec "$(dirname "$0")/run-fuzz.sh" statement_reader_fuzz statement-seeds 16384 "${1:-300}"
