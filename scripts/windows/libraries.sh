# The libraries the program links, built for Windows from Debian's source packages into the
# cache. Sourced by windows.sh, which sets cache, jobs, toolchain and mingw.
#
# Each library is one function below. Its build is kept while the function's text, the source
# package's version, the compiler and the toolchain file are the same; any change builds it again.

prefix=$cache/prefix
sources=$cache/sources
builds=$cache/builds

# Downloads a source package (once) and prints its folder under $sources.
fetch_source() {
  local package=$1
  mkdir -p "$sources/$package"
  # Some mirrors lack a package's Debian diff; the upstream tarball is all that is built here.
  (cd "$sources/$package" && apt-get source -qq --download-only "$package" >/dev/null 2>&1) || true
  if ! ls "$sources/$package"/*.orig.tar.* >/dev/null 2>&1; then
    echo "The source package $package could not be downloaded" >&2
    exit 1
  fi
  echo "$sources/$package"
}

# The .dsc of a fetched source package: its name carries the version.
source_dsc() {
  ls "$1"/*.dsc | sort -V | tail -1
}

# Unpacks the upstream tarball alone and prints the folder: for the source packages whose Debian
# part the archive's mirrors do not always carry (pixman, qrencode), for cairo (whose patches
# touch its autotools files, which would then be run again) and the tests' googletest.
unpack_orig() {
  local folder=$1 tarball
  tarball=$(ls "$folder"/*.orig.tar.* | grep -v '\.asc$' | head -1)
  rm -rf "$folder/tree" && mkdir -p "$folder/tree"
  tar -xf "$tarball" -C "$folder/tree" --strip-components=1
  echo "$folder/tree"
}

# Builds library $1 with function build_$1 unless the stamp says the same inputs built it.
build_library() {
  local name=$1 folder key stamp=$prefix/stamps/$1
  folder=$(fetch_source "$2")
  key=$({ declare -f "build_$name" cmake_library unpack_orig unpack_patched meson_cross_file; basename "$(source_dsc "$folder")"; $mingw-g++-posix --version
    cat "$toolchain" "$here/windows/wintab.h"; } | sha256sum | cut -d' ' -f1)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
    echo "-- $name: from the cache"
    return
  fi
  echo "-- $name: building from $(basename "$(source_dsc "$folder")")"
  local started=$SECONDS
  rm -f "$stamp"
  "build_$name" "$folder"
  mkdir -p "$prefix/stamps" && echo "$key" >"$stamp"
  echo "-- $name: built in $((SECONDS - started)) s"
}

cmake_library() {
  local source=$1 build=$2
  shift 2
  cmake -G Ninja -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    "$@" >"$build.log"
  ninja -C "$build" -j "$jobs" install >>"$build.log"
}

build_qt() {
  local folder=$1 tree hostCmake hostPrefix
  rm -rf "$folder/tree"
  (cd "$folder" && dpkg-source -x --no-check "$(source_dsc "$folder")" tree >/dev/null)
  tree=$folder/tree
  # The dfsg tarball leaves out the tablet header; Wine's LGPL one stands in (only unpacked).
  mkdir -p "$tree/src/3rdparty/wintab" "$folder/wine"
  (cd "$folder/wine" && rm -f ./*.deb && apt-get download -qq libwine-dev >/dev/null &&
    dpkg-deb -x libwine-dev_*.deb extracted)
  cp "$(find "$folder/wine/extracted" -name wintab.h | head -1)" "$tree/src/3rdparty/wintab/wine_wintab.h"
  cp "$(find "$folder/wine/extracted" -name pktdef.h | head -1)" "$tree/src/3rdparty/wintab/pktdef.h"
  cp "$here/windows/wintab.h" "$tree/src/3rdparty/wintab/wintab.h"
  hostCmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/Qt6HostInfo/Qt6HostInfoConfig.cmake$')")")
  hostPrefix=$(realpath "$hostCmake/../../..")
  rm -rf "$builds/qt" "$prefix/qt"
  mkdir -p "$builds"
  # OpenGL goes only with both switches: the first alone leaves dynamic GL on, which breaks.
  cmake_library "$tree" "$builds/qt" -DCMAKE_INSTALL_PREFIX="$prefix/qt" \
    -DQT_HOST_PATH="$hostPrefix" -DQT_HOST_PATH_CMAKE_DIR="$hostCmake" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no \
    -DFEATURE_opengl=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_androiddeployqt=OFF
  rm -rf "$builds/qt" "$tree"
}

build_pugixml() {
  local tree
  tree=$(unpack_patched "$1")
  cmake_library "$tree" "$builds/pugixml" -DBUILD_SHARED_LIBS=ON -DPUGIXML_BUILD_TESTS=OFF
  rm -rf "$builds/pugixml" "$tree"
}

build_libpng() {
  local tree
  tree=$(unpack_patched "$1")
  cmake_library "$tree" "$builds/libpng" -DPNG_TESTS=OFF -DPNG_STATIC=OFF -DPNG_EXECUTABLES=OFF
  rm -rf "$builds/libpng" "$tree"
}

meson_cross_file() {
  cat >"$builds/mingw.meson" <<EOM
[binaries]
c = '$mingw-gcc-posix'
cpp = '$mingw-g++-posix'
ar = '$mingw-gcc-ar-posix'
strip = '$mingw-strip'
windres = '$mingw-windres'
pkgconfig = 'pkg-config'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOM
  echo "$builds/mingw.meson"
}

build_pixman() {
  local tree
  tree=$(unpack_orig "$1")
  mkdir -p "$builds"
  meson setup "$builds/pixman" "$tree" --cross-file "$(meson_cross_file)" --prefix "$prefix" \
    --buildtype release -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled >"$builds/pixman.log"
  ninja -C "$builds/pixman" -j "$jobs" install >>"$builds/pixman.log"
  rm -rf "$builds/pixman" "$tree"
}

# Cairo's PDF surface with Windows' own fonts; the program's fonts are added to the process, so
# no FreeType or fontconfig is needed.
build_cairo() {
  local tree
  tree=$(unpack_orig "$1")
  rm -rf "$builds/cairo" && mkdir -p "$builds/cairo"
  # Debian's mingw pkg-config wrapper ignores PKG_CONFIG_LIBDIR, so the plain one is named.
  # Cairo asks for _FORTIFY_SOURCE, which mingw-w64 can only meet with libssp.
  # Libtool makes a DLL only when told that nothing is left undefined.
  (cd "$builds/cairo" && "$tree/configure" --host=$mingw --prefix="$prefix" \
    CC=$mingw-gcc-posix CXX=$mingw-g++-posix PKG_CONFIG=pkg-config \
    CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" CFLAGS="-O2 -Wp,-U_FORTIFY_SOURCE" \
    --enable-win32 --enable-win32-font --disable-ft --disable-fc --disable-xlib --disable-xcb \
    --disable-gobject --disable-trace --disable-interpreter --enable-png --enable-pdf \
    --disable-ps --disable-svg --disable-script --disable-static --enable-shared \
    >"$builds/cairo.log" &&
    make -j "$jobs" -C src LDFLAGS="-L$prefix/lib -no-undefined" >>"$builds/cairo.log" &&
    make -C src install >>"$builds/cairo.log")
  rm -rf "$builds/cairo" "$tree"
}

# SQLite's one-file form is generated with the host's tclsh (the generators it builds run here,
# so they take no .exe, which Debian's cross patch asks for by name), then compiled into a DLL.
build_sqlite() {
  local tree
  tree=$(unpack_patched "$1")
  rm -rf "$builds/sqlite" && mkdir -p "$builds/sqlite" "$prefix/include" "$prefix/lib" "$prefix/bin"
  (cd "$builds/sqlite" && "$tree/configure" --host=$mingw --disable-tcl BCC=gcc CC_FOR_BUILD=gcc \
    CC=$mingw-gcc-posix >"$builds/sqlite.log" &&
    make sqlite3.c BEXE= CROSS_BUILDING=yes >>"$builds/sqlite.log" &&
    $mingw-gcc-posix -O2 -shared -DSQLITE_API='__declspec(dllexport)' sqlite3.c \
      -o "$prefix/bin/libsqlite3-0.dll" -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a" &&
    cp sqlite3.h sqlite3ext.h "$prefix/include/")
  rm -rf "$builds/sqlite" "$tree"
}

build_qrencode() {
  local tree
  tree=$(unpack_orig "$1")
  cmake_library "$tree" "$builds/qrencode" -DBUILD_SHARED_LIBS=ON -DWITH_TOOLS=OFF -DWITH_TESTS=OFF
  rm -rf "$builds/qrencode" "$tree"
}

# The zip of the auditor's pack: deflate through mingw's zlib, nothing else (no bzip2, xz or
# encryption, which the pack never uses).
build_libzip() {
  local tree
  tree=$(unpack_patched "$1")
  cmake_library "$tree" "$builds/libzip" -DBUILD_SHARED_LIBS=ON -DENABLE_BZIP2=OFF \
    -DENABLE_LZMA=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  rm -rf "$builds/libzip" "$tree"
}

build_googletest() {
  local tree
  tree=$(unpack_orig "$1")
  cmake_library "$tree" "$builds/googletest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  rm -rf "$builds/googletest" "$tree"
}

# Unpacks the source package with Debian's patches and prints the folder: these carry the
# security updates (libpng, SQLite) and mend crashes on malformed files.
unpack_patched() {
  local folder=$1
  rm -rf "$folder/tree"
  (cd "$folder" && dpkg-source -x --no-check "$(source_dsc "$folder")" tree >/dev/null)
  echo "$folder/tree"
}

# The fonts of a PDF's pages, for poppler: the fonts in the file are all it draws, so none of
# the optional decoders of other font packagings is built.
build_freetype() {
  local tree
  tree=$(unpack_patched "$1")
  cmake_library "$tree" "$builds/freetype" -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  rm -rf "$builds/freetype" "$tree"
}

# The documents' PDF pages: the core and its Qt 6 frontend alone. JPEG pictures in a page go
# through poppler's own decoder, so no image library is needed; JPEG 2000 pictures, colour
# profiles, signatures and the network are left out.
build_poppler() {
  local tree hostCmake
  tree=$(unpack_patched "$1")
  hostCmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/Qt6HostInfo/Qt6HostInfoConfig.cmake$')")")
  TILIVAKKA_WINDOWS_PREFIX="$prefix/qt;$prefix" cmake_library "$tree" "$builds/poppler" \
    -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" -DQT_HOST_PATH="$(realpath "$hostCmake/../../..")" \
    -DQT_HOST_PATH_CMAKE_DIR="$hostCmake" -DBUILD_SHARED_LIBS=ON -DENABLE_QT6=ON \
    -DENABLE_QT5=OFF -DENABLE_GLIB=OFF -DENABLE_GOBJECT_INTROSPECTION=OFF -DENABLE_CPP=OFF \
    -DENABLE_UTILS=OFF -DENABLE_BOOST=OFF -DENABLE_LIBCURL=OFF -DENABLE_CMS=none \
    -DENABLE_LIBOPENJPEG=none -DENABLE_DCTDECODER=unmaintained -DENABLE_ZLIB=OFF \
    -DWITH_NSS3=OFF -DWITH_JPEG=OFF -DWITH_PNG=OFF -DWITH_TIFF=OFF \
    -DWITH_Cairo=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON -DCMAKE_DISABLE_FIND_PACKAGE_ECM=ON \
    -DBUILD_GTK_TESTS=OFF -DBUILD_QT5_TESTS=OFF -DBUILD_QT6_TESTS=OFF -DBUILD_CPP_TESTS=OFF \
    -DBUILD_MANUAL_TESTS=OFF -DRUN_GPERF_IF_PRESENT=OFF
  rm -rf "$builds/poppler" "$tree"
}

# The documents' WebP pictures: the decoding library alone, without the tools.
build_libwebp() {
  local tree
  tree=$(unpack_patched "$1")
  cmake_library "$tree" "$builds/libwebp" -DBUILD_SHARED_LIBS=ON -DWEBP_BUILD_ANIM_UTILS=OFF \
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
  rm -rf "$builds/libwebp" "$tree"
}

# The HEVC decoder of HEIC pictures, for libheif; the library alone.
build_libde265() {
  local tree
  tree=$(unpack_patched "$1")
  cmake_library "$tree" "$builds/libde265" -DBUILD_SHARED_LIBS=ON -DENABLE_SDL=OFF \
    -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
  rm -rf "$builds/libde265" "$tree"
}

# The documents' HEIC pictures: reading alone, with libde265, and no plugins loaded at run time.
build_libheif() {
  local tree
  tree=$(unpack_patched "$1")
  TILIVAKKA_WINDOWS_PREFIX="$prefix" cmake_library "$tree" "$builds/libheif" \
    -DBUILD_SHARED_LIBS=ON -DENABLE_PLUGIN_LOADING=OFF -DWITH_LIBDE265=ON \
    -DWITH_LIBDE265_PLUGIN=OFF -DWITH_X265=OFF -DWITH_DAV1D=OFF -DWITH_AOM_ENCODER=OFF \
    -DWITH_AOM_DECODER=OFF -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF -DWITH_EXAMPLES=OFF \
    -DWITH_GDK_PIXBUF=OFF -DBUILD_TESTING=OFF -DWITH_FUZZERS=OFF
  rm -rf "$builds/libheif" "$tree"
}

# pkg-config for the Windows libraries alone; the host's must not answer for them.
windows_pkg_config_libdir() {
  echo "$prefix/lib/pkgconfig:$(dirname "$($mingw-gcc-posix -print-file-name=libz.dll.a)")/pkgconfig"
}

build_libraries() {
  local PKG_CONFIG_LIBDIR PKG_CONFIG_PATH=
  PKG_CONFIG_LIBDIR=$(windows_pkg_config_libdir)
  export PKG_CONFIG_LIBDIR PKG_CONFIG_PATH
  build_library qt qt6-base
  build_library pugixml pugixml
  build_library libpng libpng1.6
  build_library pixman pixman
  build_library cairo cairo
  build_library sqlite sqlite3
  build_library qrencode qrencode
  build_library libzip libzip
  build_library googletest googletest
  build_library freetype freetype
  build_library poppler poppler
  build_library libwebp libwebp
  build_library libde265 libde265
  build_library libheif libheif
}
