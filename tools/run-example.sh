#!/bin/sh
# Installs what is missing, builds the release tree and runs zopGen on the example.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
build/release/apps/zopGen/zopGen examples/hello/hello.zop
