#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang, with AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a bounded time from its seed corpus in fuzz/corpus/.
#   scripts/fuzz.sh          20 seconds per target (the test command's short run)
#   scripts/fuzz.sh 600      ten minutes per target
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build_dir="$root/build-fuzz"

CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMIVAST_FUZZ=ON -DLUMIVAST_FUZZ_SECONDS="$seconds" -DLUMIVAST_BUILD_TESTS=OFF -DLUMIVAST_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --parallel "$("$root/scripts/compile-jobs.sh")" --target fuzzers
ctest --test-dir "$build_dir" --output-on-failure --timeout $((seconds + 120))
