# The Debian packages each command needs; sourced by run.sh and test.sh.
build_packages=(g++ cmake ninja-build qt6-base-dev qt6-translations-l10n fonts-liberation
  libcairo2-dev libpugixml-dev libsqlite3-dev libqrencode-dev)
# The Debian package: CPack's dependency list (dpkg-shlibdeps, file).
package_packages=("${build_packages[@]}" dpkg-dev file)
test_packages=("${package_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev ledger
  # git lists the files the layout check reads; llvm's symbolizer names the lines of a crash.
  git clang clang-format libclang-rt-14-dev llvm poppler-utils xvfb xdotool
  # The payment requests' barcode and QR code read back as a scanner reads them.
  zbar-tools
  # A window manager as Debian ships it and xprop: what the windows tell a window manager is read
  # back (openbox brings an image library and ghostscript's with it, about 65 MB in all).
  openbox x11-utils
  # Calc without its desktop parts, about 60 MB: the CSV files are read back as a user opens them.
  libreoffice-calc-nogui
  # Debian's checks of the package.
  lintian desktop-file-utils appstream)
