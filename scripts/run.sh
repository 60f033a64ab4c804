#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# only what is started: the program with its libraries, modules and files,
# and wbq-cli (tests and benchmarks are built by their own commands)
cmake --build build --target wbq wbq-cli
if [ -x build/bin/wbq ]; then
    exec build/bin/wbq "$@"
else
    exec build/bin/wbq-cli --help
fi
