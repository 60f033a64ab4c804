#!/usr/bin/env bash
# Installs what is needed, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs all tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWBQ_SANITIZE=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j2
