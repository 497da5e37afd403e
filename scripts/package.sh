#!/usr/bin/env bash
# Builds the Debian package build/tilivakka_VERSION_ARCH.deb, installing first what CPack needs
# for it (dpkg-shlibdeps and file give the package its library dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${package_packages[@]}"
# A build folder of run.sh or test.sh is reused as it is configured.
[ -f build/CMakeCache.txt ] ||
  cmake -S . -B build -G Ninja -DTILIVAKKA_TESTS=OFF -DTILIVAKKA_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
cmake --build build --target package
ls build/tilivakka_*.deb
