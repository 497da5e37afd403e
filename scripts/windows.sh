#!/usr/bin/env bash
# Builds the program for Windows on Debian 12: Qt and the libraries from Debian's source
# packages into a cache, the program and its tests with mingw-w64, the zip and the installer,
# and runs the tests under wine. `--no-tests` stops after the installer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cd "$root"
run_tests=1
[ "${1:-}" = --no-tests ] && run_tests=0

source scripts/packages.sh
# apt-get source needs the source entries of the archive the machine already uses.
add_source_entries() {
  local list=/etc/apt/sources.list.d/tilivakka-sources.sources uris keyring
  if apt-get indextargets 2>/dev/null | grep -q '^Identifier: Sources'; then
    return
  fi
  uris=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
    sed 's/^URIs: *//' || true)
  [ -n "$uris" ] || uris=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' \
    /etc/apt/sources.list 2>/dev/null || true)
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  echo "Adding the source packages of $uris"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
    "$uris" "$keyring" | "${as_root[@]}" tee "$list" >/dev/null
  "${as_root[@]}" apt-get update -qq
}
scripts/install-deps.sh "${windows_packages[@]}"
add_source_entries

cache=${TILIVAKKA_WINDOWS_CACHE:-$HOME/.cache/tilivakka/windows}
jobs=${TILIVAKKA_WINDOWS_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
mingw=x86_64-w64-mingw32
toolchain=$here/windows/toolchain.cmake
mkdir -p "$cache"

echo "== Libraries for Windows (cache: $cache)"
source scripts/windows/libraries.sh
build_libraries

version=$(sed -n 's/^project(tilivakka VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$root/build-windows
mkdir -p "$out"
export TILIVAKKA_WINDOWS_PREFIX="$prefix/qt;$prefix"

echo "== The icon"
# The same pixels as the windows' icon, drawn by the Linux build's icon writer.
cmake -S . -B "$out/icon-writer" -G Ninja -DTILIVAKKA_TESTS=OFF -DTILIVAKKA_BENCH=OFF >/dev/null
cmake --build "$out/icon-writer" --target tilivakka_write_icon_png -j "$jobs" >/dev/null
for size in 32 64 128 256; do
  "$out/icon-writer/src/tilivakka_write_icon_png" "$out/icon-$size.png" "$size"
done
python3 scripts/windows/make_ico.py "$out/tilivakka.ico" "$out"/icon-{32,64,128,256}.png

echo "== The program for Windows"
host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/Qt6HostInfo/Qt6HostInfoConfig.cmake$')")")
PKG_CONFIG_LIBDIR=$(windows_pkg_config_libdir) PKG_CONFIG_PATH= \
  cmake -S . -B "$out/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" \
  -DQT_HOST_PATH="$(realpath "$host_cmake/../../..")" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DTILIVAKKA_TESTS=ON -DTILIVAKKA_BENCH=OFF -DTILIVAKKA_WERROR=ON \
  -DTILIVAKKA_WINDOWS_ICON="$out/tilivakka.ico" -DCMAKE_CXX_FLAGS=-Wno-restrict \
  >"$out/configure.log"
# gcc 12's -Wrestrict misfires on libstdc++'s own string code; Qt 6.4's headers draw its
# dllimport warnings by the thousand, so only the errors are shown.
cmake --build "$out/build" -j "$jobs" >"$out/build.log" 2>&1 || {
  grep -E 'error|Error' "$out/build.log" | head -40
  exit 1
}

echo "== The folder, the zip and the installer"
# What windeployqt would gather (Debian's Qt 6.4 has none): the program, its modules, the Qt
# plugins it uses, every DLL these import from the Windows Qt, the libraries' prefix or the
# compiler's runtime, the fonts and Qt's Finnish strings.
deploy() {
  local folder=$1 dll f key candidate
  rm -rf "$folder" && mkdir -p "$folder/platforms" "$folder/styles" "$folder/fonts" \
    "$folder/translations" "$folder/mallit" "$folder/esimerkit"
  cp "$out/build/tilivakka.exe" "$out/build/libtilivakka_window.dll" \
    "$out/build/libtilivakka_pdf.dll" "$folder/"
  cp "$prefix/qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
  cp "$prefix/qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
  local search=("$prefix/qt/bin" "$prefix/bin" "$prefix/lib"
    "$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")"
    "$(dirname "$($mingw-g++-posix -print-file-name=libwinpthread-1.dll)")"
    "$(dirname "$($mingw-gcc-posix -print-file-name=zlib1.dll)")"
    /usr/$mingw/lib /usr/$mingw/bin)
  declare -A seen=()
  local queue=("$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll)
  while [ ${#queue[@]} -gt 0 ]; do
    f=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $($mingw-objdump -p "$f" | awk '/DLL Name:/ { print $3 }'); do
      key=${dll,,}
      [ -n "${seen[$key]:-}" ] && continue
      seen[$key]=1
      for candidate in "${search[@]}"; do
        if [ -f "$candidate/$dll" ]; then
          cp "$candidate/$dll" "$folder/"
          queue+=("$folder/$dll")
          break
        fi
      done
    done
  done
  for font in Sans-Regular Sans-Bold Sans-Italic Sans-BoldItalic Serif-Regular Serif-Bold \
    Serif-Italic Serif-BoldItalic; do
    cp "$(dpkg -L fonts-liberation2 | grep -m1 "/Liberation$font.ttf\$")" "$folder/fonts/"
  done
  cp "$(dpkg -L qt6-translations-l10n | grep -m1 '/qtbase_fi.qm$')" "$folder/translations/"
  # Qt looks for its plugins and translations from the program's folder, not its build's.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' \
    >"$folder/qt.conf"
  cp "$out/build/mallit/"*.tvk "$folder/mallit/"
  cp examples/malliyhdistys.tvk "$folder/esimerkit/"
  cp "$out/tilivakka.ico" "$folder/"
  # Debian's runtime libraries carry their debug information: 23 MB of libstdc++ alone.
  find "$folder" \( -iname '*.dll' -o -iname '*.exe' \) -exec $mingw-strip --strip-unneeded {} +
}
name=tilivakka-$version-win64
deploy "$out/$name"
rm -f "$out/$name.zip"
(cd "$out" && zip -qr9 "$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSOURCE="$out/$name" -DOUTFILE="$out/$name-setup.exe" \
  scripts/windows/installer.nsi
ls -l "$out/$name.zip" "$out/$name-setup.exe"

[ "$run_tests" = 1 ] || exit 0
source scripts/windows/wine.sh
# Wine converts the command line and the file names by the locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
trap stop_display EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
linux=$out/icon-writer/tilivakka
cmake --build "$out/icon-writer" --target tilivakka tilivakka_pdf -j "$jobs" >/dev/null

echo "== The tests under wine"
new_prefix tests
runtime="Z:$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")"
runtime="$runtime;Z:$(dirname "$($mingw-g++-posix -print-file-name=libwinpthread-1.dll)")"
for binary in "$out"/build/tests/*_tests.exe; do
  if (cd "$out/build/tests" && in_prefix tests env WINEPATH="${runtime//\//\\}" \
    timeout 600 wine "$(basename "$binary")" >"$binary.log" 2>&1); then
    grep -h '^\[  PASSED  \]' "$binary.log"
  else
    tail -30 "$binary.log"
    fail "$(basename "$binary")"
  fi
done

echo "== The batch commands under wine against Linux"
new_prefix batch
compare=$out/compare
rm -rf "$compare" && mkdir -p "$compare/linux" "$compare/windows"
book=examples/malliyhdistys.tvk
cp "$book" "$compare/kirja ä.tvk"
windows_book="Z:${compare//\//\\}\\kirja ä.tvk"
run_both() {
  local name=$1
  shift
  "$linux" "$@" "$compare/kirja ä.tvk" --output "$compare/linux/$name" \
    >"$compare/linux/$name.out" 2>&1 || true
  (cd "$out/$name_folder" && in_prefix batch wine tilivakka.exe "$@" "$windows_book" \
    --output "Z:${compare//\//\\}\\windows\\$name" >"$compare/windows/$name.out" 2>&1) || true
}
name_folder=$name
"$linux" --check "$compare/kirja ä.tvk" >"$compare/linux/check.out" 2>&1 || true
(cd "$out/$name" && in_prefix batch wine tilivakka.exe --check "$windows_book" \
  >"$compare/windows/check.out" 2>/dev/null) || true
cmp -s "$compare/linux/check.out" "$compare/windows/check.out" || fail "--check differs"
for report in tilikartta paivakirja paakirja kuitit tuloslaskelma tase; do
  run_both "$report.csv" --export "$report"
  cmp -s "$compare/linux/$report.csv" "$compare/windows/$report.csv" ||
    fail "--export $report differs"
done
run_both kaikki.pdf --print kaikki
pdftotext -layout "$compare/linux/kaikki.pdf" "$compare/linux/kaikki.txt" || fail "no Linux PDF"
pdftotext -layout "$compare/windows/kaikki.pdf" "$compare/windows/kaikki.txt" || fail "no Windows PDF"
cmp -s "$compare/linux/kaikki.txt" "$compare/windows/kaikki.txt" || fail "the PDF's text differs"
grep -q 'Malliyhdistys\|Tuloslaskelma' "$compare/windows/kaikki.txt" || fail "the PDF has no text"

# Whether the book holds a receipt with the text, read by the Linux build.
holds_receipt() {
  "$linux" --export kuitit "$1" --output - 2>/dev/null | grep -q "$2"
}

# Types a receipt into the main window, then "Talleta": the keys a user presses.
enter_and_save_receipt() {
  local main=$1 dialog
  type_into "$main" key:alt+k key:Return
  dialog=$(window_named '^Kuitin sy' 30)
  [ -n "$dialog" ] || return 1
  # The text field has the focus; the date the dialog proposes is selected and typed over.
  # Enter presses "OK, seuraava"; the next empty dialog's "Peruuta" is two back from its text.
  type_into "$dialog" "$receipt_text" key:Tab 150126 key:Tab 4000 key:Tab 12,50 key:Tab key:Tab \
    1000 key:Tab key:Tab 12,50 key:Return
  sleep 1
  dialog=$(window_named '^Kuitin sy' 30)
  [ -n "$dialog" ] || return 1
  type_into "$dialog" key:shift+Tab key:shift+Tab key:space
  eventually 30 bash -c "! xdotool search --onlyvisible --name '^Kuitin sy' >/dev/null 2>&1" ||
    return 1
  type_into "$main" key:alt+d key:Down key:Down key:Return
}

echo "== The window under wine"
start_display
receipt_text='Öljyä äyskäriin ÅÄÖ'
new_prefix window
folder="$wine_root/window/drive_c/Kirjat"
mkdir -p "$folder" && cp "$book" "$folder/kassa ä.tvk"
in_prefix window wine "$out/$name/tilivakka.exe" 'C:\Kirjat\kassa ä.tvk' >"$out/window.log" 2>&1 &
main=$(window_named '^Tilivakka-ohjelma  -  kassa ä\.tvk' 60)
if [ -z "$main" ]; then
  fail "the window did not open the book"
elif ! enter_and_save_receipt "$main" ||
  ! eventually 30 holds_receipt "$folder/kassa ä.tvk" "$receipt_text"; then
  fail "the receipt typed in the window was not saved"
else
  echo "A receipt typed in the window is in the saved book"
fi
in_prefix window wineserver -k || true

echo "== The installer under wine"
new_prefix setup
cp "$out/$name-setup.exe" "$wine_root/setup/drive_c/"
in_prefix setup wine 'C:\'"$name-setup.exe" /S >/dev/null 2>&1 || true
installed=$(find "$wine_root/setup/drive_c/users" -path '*/AppData/Local/Programs/Tilivakka' \
  -type d | head -1)
# The prefix's Documents is a link to the prefix's home folder.
example=$(find "$wine_root/setup-home" -path '*/Tilivakka/malliyhdistys.tvk' | head -1)
menu=$(find "$wine_root/setup/drive_c/users" -path '*Start Menu*' -name Malliyhdistys.lnk | head -1)
if [ -z "$installed" ] || [ ! -f "$installed/tilivakka.exe" ] || [ -z "$example" ] ||
  [ -z "$menu" ]; then
  fail "the installer did not install the program, the example and the Start menu's entry"
else
  winpath() { in_prefix setup winepath -w "$1" 2>/dev/null; }
  # The Start menu's entry for the example, as a click on it runs it.
  in_prefix setup wine start /unix "$menu" >/dev/null 2>&1 &
  main=$(window_named '^Tilivakka-ohjelma  -  malliyhdistys\.tvk' 60)
  if [ -z "$main" ]; then
    fail "the Start menu's entry did not open the example"
  elif ! enter_and_save_receipt "$main" ||
    ! eventually 30 holds_receipt "$example" "$receipt_text"; then
    fail "the receipt typed in the installed program was not saved"
  else
    echo "The Start menu's entry opens the example, and a receipt typed there is saved"
  fi
  in_prefix setup wineserver -k || true
  # A double-click on a book runs the command its file type names. Wine's own "start" reads
  # only the machine's file types, not the user's that Windows merges in, so the command is
  # read from the user's classes and run as Explorer runs it.
  cp "$book" "$wine_root/setup/drive_c/toinen.tvk"
  type=$(in_prefix setup wine reg query 'HKCU\Software\Classes\.tvk' /ve 2>/dev/null |
    awk '/REG_SZ/ { print $NF }' | tr -d '\r')
  command=$(in_prefix setup wine reg query "HKCU\\Software\\Classes\\$type\\shell\\open\\command" \
    /ve 2>/dev/null | sed -n 's/.*REG_SZ *//p' | tr -d '\r')
  program=$(echo "$command" | sed -n 's/^"\([^"]*\)" "%1"$/\1/p')
  [ -n "$program" ] || fail "the .tvk file type names no program: '$type' '$command'"
  in_prefix setup wine "$program" 'C:\toinen.tvk' >/dev/null 2>&1 &
  [ -n "$(window_named '^Tilivakka-ohjelma  -  toinen\.tvk' 60)" ] ||
    fail "a double-click on a .tvk file did not open it"
  in_prefix setup wineserver -k || true
  in_prefix setup wine "$(winpath "$installed/tilivakka.exe")" --print tuloslaskelma \
    "$(winpath "$example")" --output 'C:\tuloslaskelma.pdf' >/dev/null 2>&1 || true
  pdftotext "$wine_root/setup/drive_c/tuloslaskelma.pdf" - 2>/dev/null | grep -q 'Tuloslaskelma' ||
    fail "the installed program did not print the income statement to PDF"
  in_prefix setup wine "$(winpath "$installed/uninstall.exe")" /S >/dev/null 2>&1 || true
  # The uninstaller runs on from a copy of itself and returns at once.
  eventually 60 test ! -e "$installed/tilivakka.exe" || fail "the uninstaller left the program"
  [ -f "$example" ] || fail "the uninstaller removed the user's book"
  in_prefix setup wineserver -w || true
fi
stop_display

if [ "$failures" -gt 0 ]; then
  echo "Windows: $failures check(s) failed"
  exit 1
fi
echo "Windows: every check passed"
