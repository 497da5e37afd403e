#!/usr/bin/env bash
# Builds and runs every test: the normal build, a bounded fuzzing run, and the suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${test_packages[@]}"
jobs=$(nproc)

echo "== Layout"
scripts/check_format.sh

echo "== Normal build"
cmake -S . -B build -G Ninja -DTILIVAKKA_TESTS=ON -DTILIVAKKA_BENCH=ON -DTILIVAKKA_WERROR=ON \
  >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Debian package"
scripts/check_package.sh build

echo "== Fuzzing the book file reader"
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -G Ninja -DTILIVAKKA_SANITIZE=ON -DTILIVAKKA_TESTS=ON \
  -DTILIVAKKA_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
cd build-asan
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --output-on-failure -j "$jobs"
