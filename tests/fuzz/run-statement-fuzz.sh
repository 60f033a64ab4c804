#!/usr/bin/env bash
# Builds the bank statement readers' fuzz target (CAMT, MT940, ZIP) with clang (libFuzzer) and runs it for
# a while: tests/fuzz/run-statement-fuzz.sh [SECONDS]. Crashing inputs land in
# tests/fuzz/crashes/; keep each one as a test case of StatementReaderTest.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-300}"
command -v clang++ >/dev/null || { echo "clang++ fehlt (Debian: clang, libclang-rt-dev)"; exit 2; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DWBQ_FUZZ=ON -DWBQ_BUILD_TESTS=OFF -DWBQ_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build-fuzz --target statement_reader_fuzz
mkdir -p tests/fuzz/crashes build-fuzz/statement-corpus
cp tests/fuzz/statement-seeds/* build-fuzz/statement-corpus/ 2>/dev/null || true
build-fuzz/bin/statement_reader_fuzz build-fuzz/statement-corpus -max_total_time="$seconds" \
    -artifact_prefix=tests/fuzz/crashes/ -max_len=16384
