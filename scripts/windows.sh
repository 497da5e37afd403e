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
  -DTILIVAKKA_WINDOWS_ICON="$out/tilivakka.ico" \
  -DCMAKE_CXX_FLAGS="-Wno-restrict -D_POSIX_THREAD_SAFE_FUNCTIONS=200112L" \
  >"$out/configure.log"
# gcc 12's -Wrestrict misfires on libstdc++'s own string code; Qt 6.4's headers draw its
# dllimport warnings by the thousand, so only the errors are shown. mingw-w64 gives localtime_r
# (over localtime_s) when asked for POSIX's thread-safe functions.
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
  rm -rf "$folder" && mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats" \
    "$folder/fonts" "$folder/translations" "$folder/mallit" "$folder/esimerkit"
  cp "$out/build/tilivakka.exe" "$out/build/tilivakkaw.exe" "$out/build/libtilivakka_window.dll" \
    "$out/build/libtilivakka_pdf.dll" "$out/build/libtilivakka_zip.dll" "$folder/"
  cp "$prefix/qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
  cp "$prefix/qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
  # A document's JPEG photo is read by Qt's plugin; PNG is in Qt itself.
  cp "$prefix/qt/plugins/imageformats/qjpeg.dll" "$folder/imageformats/"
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
passes=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
pass() {
  echo "ok: $*"
  passes=$((passes + 1))
}
linux=$out/icon-writer/tilivakka
cmake --build "$out/icon-writer" --target tilivakka tilivakka_pdf -j "$jobs" >/dev/null

echo "== The tests under wine"
new_prefix tests
# The program the tests start finds its modules' libraries beside itself, as in the zip.
cp -n "$out/$name"/*.dll "$out/build/"
# The widget tests take the fonts the program ships from beside their binary, as it does.
mkdir -p "$out/build/tests/fonts" && cp "$out/$name/fonts/"*.ttf "$out/build/tests/fonts/"
windows_path() { echo "Z:${1//\//\\}"; }
runtime=
for folder in "$(dirname "$($mingw-g++-posix -print-file-name=libstdc++-6.dll)")" \
  "$(dirname "$($mingw-g++-posix -print-file-name=libwinpthread-1.dll)")" "$prefix/qt/bin" \
  "$prefix/bin" "$prefix/lib" "$out/build"; do
  runtime="$runtime${runtime:+;}$(windows_path "$folder")"
done
# Left out under wine: Windows shows its own print dialog, which no test drives, and wine has no
# printer. The rest skip themselves where Windows cannot mean what they test.
qt_left_out=QtPrintingTest.*
declare -A filters=(
  [tilivakka_core_tests]='*'
  [tilivakka_tests]='*'
  [tilivakka_qt_tests]="-$qt_left_out"
)
# Two at a time: the machine CI runs on has two cores.
test_binary() {
  local binary=$1
  (cd "$out/build/tests" && in_prefix tests env WINEPATH="$runtime" \
    timeout 600 wine "$binary.exe" "--gtest_filter=${filters[$binary]}" >"$binary.log" 2>&1)
}
# A few cases that failed run once more on their own: wine on a loaded machine now and then
# ends a program it starts with a status of its own instead of the program's exit. A fault of
# ours fails again; a binary that crashed or hung names no failed case and is not run again.
again() {
  local binary=$1 failed
  failed=$(tr -d '\r' <"$out/build/tests/$binary.log" |
    grep -E '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)$' | awk '{ print $4 }' | sort -u)
  [ -n "$failed" ] && [ "$(echo "$failed" | wc -l)" -le 3 ] || return 1
  echo "$binary: once more: $(echo "$failed" | paste -sd' ')"
  (cd "$out/build/tests" && in_prefix tests env WINEPATH="$runtime" timeout 300 wine \
    "$binary.exe" "--gtest_filter=$(echo "$failed" | paste -sd:)" >"$binary.again.log" 2>&1)
}
report_binary() {
  local binary=$1 ended=$2
  if [ "$ended" -eq 0 ]; then
    pass "$binary: $(grep -h '^\[  PASSED  \]' "$out/build/tests/$binary.log")"
  elif again "$binary"; then
    pass "$binary: $(grep -h '^\[  PASSED  \]' "$out/build/tests/$binary.log"), the rest once more"
  else
    tail -30 "$out/build/tests/$binary.log"
    fail "$binary"
  fi
}
tests_started=$SECONDS
test_binary tilivakka_qt_tests &
qt_tests=$!
for binary in tilivakka_core_tests tilivakka_tests; do
  ended=0
  test_binary "$binary" || ended=$?
  report_binary "$binary" "$ended"
done
ended=0
wait "$qt_tests" || ended=$?
report_binary tilivakka_qt_tests "$ended"
echo "The test binaries took $((SECONDS - tests_started)) s under wine"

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
same() {
  if cmp -s "$1" "$2"; then pass "$3"; else fail "$3 differs"; fi
}
same "$compare/linux/check.out" "$compare/windows/check.out" "--check"
for report in tilikartta paivakirja paakirja kuitit tuloslaskelma tase; do
  run_both "$report.csv" --export "$report"
  same "$compare/linux/$report.csv" "$compare/windows/$report.csv" "--export $report"
done
run_both kaikki.pdf --print kaikki
pdftotext -layout "$compare/linux/kaikki.pdf" "$compare/linux/kaikki.txt" || fail "no Linux PDF"
pdftotext -layout "$compare/windows/kaikki.pdf" "$compare/windows/kaikki.txt" || fail "no Windows PDF"
grep -q 'Tuloslaskelma' "$compare/windows/kaikki.txt" || fail "the PDF has no text"
same "$compare/linux/kaikki.txt" "$compare/windows/kaikki.txt" "the text of --print kaikki"
# The auditor's pack with its zip: the zip is whole and holds the files the Linux build's holds.
cp "$book" "$compare/kirja.tvk"
"$linux" --audit-pack "$compare/kirja.tvk" --zip --output "$compare/linux/pack" \
  >"$compare/linux/pack.out" 2>&1 || true
(cd "$out/$name" && in_prefix batch wine tilivakka.exe --audit-pack "Z:${compare//\//\\}\\kirja.tvk" \
  --zip --output "Z:${compare//\//\\}\\windows\\pack" >"$compare/windows/pack.out" 2>&1) || true
for system in linux windows; do
  unzip -Z1 "$compare/$system/pack.zip" >"$compare/$system/pack.list" 2>&1 || true
done
unzip -tq "$compare/windows/pack.zip" >/dev/null 2>&1 || fail "the pack's zip is not whole"
grep -q '^pack/SHA256SUMS$' "$compare/windows/pack.list" || fail "the pack's zip has no manifest"
same "$compare/linux/pack.list" "$compare/windows/pack.list" "the files of --audit-pack --zip"

# Names outside the ANSI code page: the book "Yhdistys äö.tvk" in "Kirjat ö" with "kuitti ä €.txt"
# attached, its companion and documents beside it, and its pack, alike on both systems.
unicode=$compare/unicode
# on SYSTEM NAME ARGUMENTS...: runs the system's build; an argument "@..." is a path in its folder.
on() {
  local system=$1 output=$unicode/$1-$2 arg args=()
  shift 2
  for arg in "$@"; do
    if [[ $arg == @* ]]; then
      arg=$unicode/$system${arg#@}
      [ "$system" = windows ] && arg="Z:${arg//\//\\}"
    fi
    args+=("$arg")
  done
  if [ "$system" = linux ]; then
    "$linux" "${args[@]}" >"$output" 2>"$output.err" || echo "exit $?" >>"$output"
  else
    (cd "$out/$name" && in_prefix batch wine tilivakka.exe "${args[@]}" >"$output" \
      2>"$output.err") || echo "exit $?" >>"$output"
  fi
}
unicode_book="@/Kirjat ö/Yhdistys äö.tvk"
for system in linux windows; do
  mkdir -p "$unicode/$system/Kirjat ö"
  cp "$book" "$unicode/$system/Kirjat ö/Yhdistys äö.tvk"
  printf 'Kuitti 1\n' >"$unicode/$system/kuitti ä €.txt"
  on "$system" attach --attach "@/kuitti ä €.txt" --book "$unicode_book" --receipt 1
  on "$system" attachments --attachments "$unicode_book"
  on "$system" check --check "$unicode_book"
  on "$system" pack --audit-pack "$unicode_book" --output "@/pack ö"
  (cd "$unicode/$system" && find . | sort >"$unicode/$system.files")
done
for system in linux windows; do
  grep -q $'\tkuitti ä €\.txt\t[0-9a-f]\{64\}\tok' "$unicode/$system-attachments" ||
    fail "--attach and --attachments of a book named with ä and ö on $system"
  grep -q '^\./Kirjat ö/Yhdistys äö\.tositteet/[0-9a-f]\{64\}$' "$unicode/$system.files" ||
    fail "the documents' folder beside a book named with ä and ö on $system"
  grep -q '^\./pack ö/tositteet/1 2026-01-02/kuitti ä €\.txt$' "$unicode/$system.files" ||
    fail "the pack of a book named with ä and ö on $system holds no document"
done
for output in attach attachments check pack; do
  same "$unicode/linux-$output" "$unicode/windows-$output" "--$output of a book named with ä and ö"
done
same "$unicode/linux.files" "$unicode/windows.files" \
  "the companion, the documents and the pack of a book named with ä and ö"
grep -q '^\./Kirjat ö/Yhdistys äö\.tilivakka$' "$unicode/windows.files" ||
  fail "no companion beside a book named with ä and ö"
if (cd "$unicode/windows/pack ö" && grep -q ' Yhdistys äö\.tvk$' SHA256SUMS &&
  sha256sum -c --quiet --strict SHA256SUMS); then
  pass "the SHA256SUMS of the pack of a book named with ä and ö"
else
  fail "the SHA256SUMS of the pack of a book named with ä and ö"
fi

# The two programs: tilivakka.exe for the console, so that cmd and PowerShell wait for the batch
# commands and show what they print; tilivakkaw.exe for the window, without a console beside it.
subsystem() {
  $mingw-objdump -p "$1" | awk '$1 == "Subsystem" { print $2 }'
}
[ "$(subsystem "$out/$name/tilivakka.exe")" = 00000003 ] &&
  pass "tilivakka.exe is a console program" || fail "tilivakka.exe is not a console program"
[ "$(subsystem "$out/$name/tilivakkaw.exe")" = 00000002 ] &&
  pass "tilivakkaw.exe is a window program" || fail "tilivakkaw.exe is not a window program"
unzip -Z1 "$out/$name.zip" | grep -x "$name/tilivakkaw.exe" >/dev/null ||
  fail "the zip has no tilivakkaw.exe"
# The window's program runs the batch commands as the console's does: the same exit codes, the
# same files, though what it prints has no console to show it.
exit_code() {
  local code=0
  (cd "$out/$name" && in_prefix batch wine "$@" >/dev/null 2>&1) || code=$?
  echo "$code"
}
codes_differ=0
for book_case in "$windows_book" "Z:${compare//\//\\}\\puuttuu.tvk"; do
  console=$(exit_code tilivakka.exe --check "$book_case")
  window=$(exit_code tilivakkaw.exe --check "$book_case")
  [ "$console" = "$window" ] || {
    fail "--check of $book_case: tilivakkaw.exe ends $window, tilivakka.exe $console"
    codes_differ=1
  }
done
if [ "$console" = 0 ]; then
  fail "--check of a missing book ended with 0"
elif [ "$codes_differ" = 0 ]; then
  pass "tilivakkaw.exe's --check ends as tilivakka.exe's ($console for a missing book)"
fi
(cd "$out/$name" && in_prefix batch wine tilivakkaw.exe --export tase "$windows_book" \
  --output "Z:${compare//\//\\}\\windows\\tase-w.csv" >/dev/null 2>&1) || true
same "$compare/linux/tase.csv" "$compare/windows/tase-w.csv" "--export tase by tilivakkaw.exe"
# Its output redirected to a file is there, as cmd's "> file" hands it the file.
(cd "$out/$name" && in_prefix batch wine tilivakkaw.exe --check "$windows_book" \
  >"$compare/windows/check-w.out" 2>/dev/null) || true
same "$compare/linux/check.out" "$compare/windows/check-w.out" "--check by tilivakkaw.exe into a file"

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

# The checks that type into a window under wine: each runs in a fresh prefix, and once more when
# it fails, since a keystroke can reach wine before its window takes the focus on a loaded
# machine. The message of the last failure is in $why.
gui_check() {
  local check=$1 attempt
  for attempt in 1 2; do
    why=
    if "$2"; then
      pass "$check"
      return
    fi
    echo "$check: try $attempt failed: $why"
    in_prefix "$3" wineserver -k 2>/dev/null || true
  done
  fail "$check: $why"
}

window_check() {
  new_prefix window
  local folder="$wine_root/window/drive_c/Kirjat" main
  mkdir -p "$folder" && cp "$book" "$folder/kassa ä.tvk"
  # Wine hands the program Linux's DISPLAY, which Windows never sets: cmd takes it away.
  in_prefix window wine cmd /c set 'DISPLAY=&&' "$(windows_path "$out/$name/tilivakkaw.exe")" \
    'C:\Kirjat\kassa ä.tvk' >"$out/window.log" 2>&1 &
  main=$(window_named '^Tilivakka-ohjelma  -  kassa ä\.tvk' 60)
  [ -n "$main" ] || { why="the window did not open the book"; return 1; }
  enter_and_save_receipt "$main" && eventually 30 holds_receipt "$folder/kassa ä.tvk" "$receipt_text" ||
    { why="the receipt typed in the window was not saved"; return 1; }
  in_prefix window wineserver -k || true
}

# A second start while the window runs hands its book to that window, which opens it in place of
# its own (unchanged, so without a question), and ends; no window of its own opens, with a book
# or without. The window is the one a user's click starts (tilivakkaw.exe); second starts come
# from both programs, which share the lock and the pipe.
second_start_check() {
  new_prefix second
  local folder="$wine_root/second/drive_c/Kirjat" main retitled
  mkdir -p "$folder"
  cp "$book" "$folder/eka.tvk" && cp "$book" "$folder/toka ä.tvk" && cp "$book" "$folder/kolmas.tvk"
  in_prefix second wine "$out/$name/tilivakkaw.exe" 'C:\Kirjat\eka.tvk' >"$out/second.log" 2>&1 &
  main=$(window_named '^Tilivakka-ohjelma  -  eka\.tvk' 60)
  [ -n "$main" ] || { why="the first start did not open its book"; return 1; }
  in_prefix second timeout 60 wine "$out/$name/tilivakka.exe" 'C:\Kirjat\toka ä.tvk' \
    >>"$out/second.log" 2>&1 || { why="the second start did not end by itself"; return 1; }
  retitled=$(window_named '^Tilivakka-ohjelma  -  toka ä\.tvk' 30)
  [ -n "$retitled" ] || { why="the running window did not open the second start's book"; return 1; }
  [ "$retitled" = "$main" ] || { why="the second start opened a window of its own"; return 1; }
  # One without a book only brings the window forward.
  in_prefix second timeout 60 wine "$out/$name/tilivakkaw.exe" >>"$out/second.log" 2>&1 ||
    { why="a second start without a book did not end by itself"; return 1; }
  [ -n "$(window_named '^Tilivakka-ohjelma  -  toka ä\.tvk' 5)" ] ||
    { why="a second start without a book changed the running window's book"; return 1; }
  # Two at once, as books opened together from Explorer: both end by themselves, and the window
  # has left "toka ä.tvk" for one of theirs.
  local first second
  in_prefix second timeout 60 wine "$out/$name/tilivakkaw.exe" 'C:\Kirjat\eka.tvk' \
    >>"$out/second.log" 2>&1 &
  first=$!
  in_prefix second timeout 60 wine "$out/$name/tilivakkaw.exe" 'C:\Kirjat\kolmas.tvk' \
    >>"$out/second.log" 2>&1 &
  second=$!
  wait "$first" && wait "$second" || { why="two second starts at once did not both end"; return 1; }
  [ -n "$(window_named '^Tilivakka-ohjelma  -  (eka|kolmas)\.tvk' 30)" ] ||
    { why="the running window did not open the books of two second starts at once"; return 1; }
  in_prefix second wineserver -k || true
}

# tilivakkaw.exe started by a click has no console to write to: without its window's module it
# says why in a message box, and ends with the same code as tilivakka.exe once the box is closed.
startup_problem_check() {
  new_prefix problem
  local folder=$out/without-window box started code=0
  rm -rf "$folder" && cp -a "$out/$name" "$folder" && rm "$folder/libtilivakka_window.dll"
  in_prefix problem timeout 60 wine start /wait /unix "$folder/tilivakkaw.exe" </dev/null \
    >/dev/null 2>&1 &
  started=$!
  box=$(window_named '^Tilivakka$' 30)
  [ -n "$box" ] || { why="no message box said why the window cannot open"; return 1; }
  type_into "$box" key:Return
  wait "$started" || code=$?
  [ "$code" = 70 ] || { why="after the message box the program ended with $code, not 70"; return 1; }
  rm -rf "$folder"
}

# The installer in a fresh prefix: the program, the example among the user's documents, the Start
# menu's entries, the file type; then the uninstaller, which leaves the books.
installer_check() {
  new_prefix setup
  cp "$out/$name-setup.exe" "$wine_root/setup/drive_c/"
  in_prefix setup wine 'C:\'"$name-setup.exe" /S >/dev/null 2>&1 || true
  local installed example menu main type command program
  installed=$(find "$wine_root/setup/drive_c/users" -path '*/AppData/Local/Programs/Tilivakka' \
    -type d | head -1)
  # The prefix's Documents is a link to the prefix's home folder.
  example=$(find "$wine_root/setup-home" -path '*/Tilivakka/malliyhdistys.tvk' | head -1)
  menu=$(find "$wine_root/setup/drive_c/users" -path '*Start Menu*' -name Malliyhdistys.lnk | head -1)
  if [ -z "$installed" ] || [ ! -f "$installed/tilivakka.exe" ] ||
    [ ! -f "$installed/tilivakkaw.exe" ] || [ -z "$example" ] || [ -z "$menu" ]; then
    why="the installer did not install both programs, the example and the Start menu's entry"
    return 1
  fi
  # The link names its target in the system's code page and in UTF-16. grep reads to the end, so
  # that strings never ends on a closed pipe.
  { strings "$menu" && strings -el "$menu"; } | grep -i 'tilivakkaw\.exe' >/dev/null ||
    { why="the Start menu's entry does not start tilivakkaw.exe"; return 1; }
  # The Start menu's entry for the example, as a click on it runs it.
  in_prefix setup wine start /unix "$menu" >/dev/null 2>&1 &
  main=$(window_named '^Tilivakka-ohjelma  -  malliyhdistys\.tvk' 60)
  [ -n "$main" ] || { why="the Start menu's entry did not open the example"; return 1; }
  enter_and_save_receipt "$main" && eventually 30 holds_receipt "$example" "$receipt_text" ||
    { why="the receipt typed in the installed program was not saved"; return 1; }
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
  [ -n "$program" ] || { why="the .tvk file type names no program: '$type' '$command'"; return 1; }
  [[ "$program" == *'\tilivakkaw.exe' ]] ||
    { why="the .tvk file type opens with $program, not tilivakkaw.exe"; return 1; }
  in_prefix setup wine "$program" 'C:\toinen.tvk' >/dev/null 2>&1 &
  [ -n "$(window_named '^Tilivakka-ohjelma  -  toinen\.tvk' 60)" ] ||
    { why="a double-click on a .tvk file did not open it"; return 1; }
  in_prefix setup wineserver -k || true
  in_prefix setup wine "$(in_prefix setup winepath -w "$installed/tilivakka.exe")" --print \
    tuloslaskelma "$(in_prefix setup winepath -w "$example")" --output 'C:\tuloslaskelma.pdf' \
    >/dev/null 2>&1 || true
  pdftotext "$wine_root/setup/drive_c/tuloslaskelma.pdf" - 2>/dev/null | grep -q 'Tuloslaskelma' ||
    { why="the installed program did not print the income statement to PDF"; return 1; }
  in_prefix setup wine "$(in_prefix setup winepath -w "$installed/uninstall.exe")" /S \
    >/dev/null 2>&1 || true
  # The uninstaller runs on from a copy of itself and returns at once.
  eventually 60 test ! -e "$installed/tilivakka.exe" -a ! -e "$installed/tilivakkaw.exe" ||
    { why="the uninstaller left the program"; return 1; }
  [ -f "$example" ] || { why="the uninstaller removed the user's book"; return 1; }
  in_prefix setup wineserver -w || true
}

echo "== The window and the installer under wine"
start_display
receipt_text='Öljyä äyskäriin ÅÄÖ'
gui_check "a receipt typed in the window is saved" window_check window
gui_check "a second start hands its book to the running window" second_start_check second
gui_check "tilivakkaw.exe says in a message box why its window cannot open" \
  startup_problem_check problem
gui_check "the installed program opens, saves, prints and uninstalls" installer_check setup
stop_display

echo "Windows: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
