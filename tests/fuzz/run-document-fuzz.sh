#!/usr/bin/env bash
# Builds the document intake's fuzz target with clang (libFuzzer) and runs
# it for a while: tests/fuzz/run-document-fuzz.sh [SECONDS]. Crashing inputs
# land in tests/fuzz/crashes/; keep each one as a case of the intake's tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-300}"
command -v clang++ >/dev/null || { echo "clang++ fehlt (Debian: clang, libclang-rt-dev)"; exit 2; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DWBQ_FUZZ=ON -DWBQ_BUILD_TESTS=OFF -DWBQ_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build-fuzz --target document_intake_fuzz
mkdir -p tests/fuzz/crashes build-fuzz/document-corpus
cp tests/fuzz/document-seeds/* build-fuzz/document-corpus/ 2>/dev/null || true
# Qt PDF keeps a little of each PDF it cannot load, which is no fault found
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen
build-fuzz/bin/document_intake_fuzz build-fuzz/document-corpus -max_total_time="$seconds" \
    -artifact_prefix=tests/fuzz/crashes/ -max_len=65536 -rss_limit_mb=4096
