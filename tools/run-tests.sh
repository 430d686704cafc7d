#!/bin/sh
# Installs what is missing, builds the sanitizer tree and runs every test.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOP_SANITIZE=ON >/dev/null
cmake --build build/test
ctest --test-dir build/test --output-on-failure
