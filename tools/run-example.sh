#!/bin/sh
# Installs what is missing, builds the release tree and runs the example generation:
# examples/colors/colors.zop writes Color.h, which must equal the committed expectation.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOP_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
build/release/bin/zopGen examples/colors/colors.zop ename=Color -zop_overwrite=yes </dev/null
cmp examples/colors/Color.h examples/colors/expected/Color.h
echo "examples/colors/Color.h is as expected:"
cat examples/colors/Color.h
