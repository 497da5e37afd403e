#!/usr/bin/env bash
# Builds the program and starts it: without arguments its window on the sample book, with
# arguments as given (for example --check BOOK, which needs no display).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${build_packages[@]}"
cmake -S . -B build -G Ninja -DTILIVAKKA_TESTS=OFF -DTILIVAKKA_BENCH=OFF >/dev/null
# Everything the install takes (the icons too), so that cmake --install works next.
cmake --build build -j "$(nproc)"
if [ $# -eq 0 ]; then
  set -- examples/malliyhdistys.tvk
fi
exec build/tilivakka "$@"
