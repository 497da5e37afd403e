#!/usr/bin/env bash
# Builds the program and starts it; without arguments on the sample book.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${build_packages[@]}"
cmake -S . -B build -G Ninja -DTILIVAKKA_TESTS=OFF -DTILIVAKKA_BENCH=OFF >/dev/null
cmake --build build --target tilivakka -j "$(nproc)"
if [ $# -eq 0 ]; then
  set -- --check examples/malliyhdistys.tvk
fi
exec build/tilivakka "$@"
