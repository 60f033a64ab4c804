#!/usr/bin/env bash
# The document intake under libFuzzer (type recognition, showing a PDF or a
# photo once, its text layer and preview): tests/fuzz/run-document-fuzz.sh
# [SECONDS]. Keep each crashing input as a case of the intake's tests.
exec "$(dirname "$0")/run-fuzz.sh" document_intake_fuzz document-seeds 65536 "${1:-300}"
