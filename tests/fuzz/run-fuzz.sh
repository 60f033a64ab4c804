#!/usr/bin/env bash
# Builds one fuzz target with clang (libFuzzer) and runs it for a while from
# its seeds: tests/fuzz/run-fuzz.sh TARGET SEEDS MAX_LEN [SECONDS]. Crashing
# inputs land in tests/fuzz/crashes/. Used by the run-*-fuzz.sh beside it.
set -euo pipefail
cd "$(dirname "$0")/../.."
target="$1" seeds="$2" max_len="$3" seconds="${4:-300}"
command -v clang++ >/dev/null || { echo "clang++ fehlt (Debian: clang, libclang-rt-dev)"; exit 2; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DWBQ_FUZZ=ON -DWBQ_BUILD_TESTS=OFF -DWBQ_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build build-fuzz --target "$target"
mkdir -p tests/fuzz/crashes "build-fuzz/$target-corpus"
cp "tests/fuzz/$seeds"/* "build-fuzz/$target-corpus/" 2>/dev/null || true
# the leaks of the libraries that are not the program's (Qt PDF) are no finding
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen
"build-fuzz/bin/$target" "build-fuzz/$target-corpus" -max_total_time="$seconds" \
    -artifact_prefix=tests/fuzz/crashes/ -max_len="$max_len" -rss_limit_mb=4096
