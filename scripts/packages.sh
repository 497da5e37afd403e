# The Debian packages each command needs; sourced by run.sh and test.sh.
build_packages=(g++ cmake ninja-build qt6-base-dev qt6-translations-l10n fonts-liberation
  libcairo2-dev libpugixml-dev libsqlite3-dev libqrencode-dev
  # The auditor's pack as a zip.
  libzip-dev
  # The documents' previews: PDF pages, WebP and HEIC images.
  libpoppler-qt6-dev libwebp-dev libheif-dev)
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
# The Windows build: the cross compiler, wine to test with, the installer's maker, and what the
# libraries' sources need to build (Debian's host Qt serves the Windows Qt's tools).
windows_packages=("${build_packages[@]}" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  mingw-w64-tools libz-mingw-w64-dev wine64 wine nsis zip unzip fonts-liberation2 dpkg-dev
  qt6-base-dev-tools meson pkg-config make tcl python3 xvfb xdotool x11-xkb-utils x11-utils
  poppler-utils)
