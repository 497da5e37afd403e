#!/usr/bin/env bash
# Builds the Debian package in a configured build folder (build/ when none is named) and checks
# it with Debian's own tools: lintian (no errors), desktop-file-validate, appstreamcli, the
# manual page through man --warnings, and the files the package must hold.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

missing=()
for tool in lintian desktop-file-validate appstreamcli man dpkg-deb dpkg-shlibdeps \
  dpkg-architecture file; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Package check skipped: missing ${missing[*]} (scripts/test.sh installs them)"
  exit 0
fi

cmake --build "$build" --target package >/dev/null 2>&1 ||
  { cmake --build "$build" --target package; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/tilivakka_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "No package $deb"; exit 1; }
echo "Checking $deb"

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Root is warned against running lintian, and CI runs as root: the warning is no finding.
lintian --fail-on error --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian found errors"

desktop-file-validate "$root/usr/share/applications/tilivakka.desktop" ||
  fail "desktop-file-validate"
# The tree as installed: the metainfo and the desktop entry it launches, together.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

for page in "$root"/usr/share/man/man1/tilivakka.1.gz "$root"/usr/share/man/en/man1/tilivakka.1.gz; do
  # man reports the page's faults on standard error and still exits 0.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings ${page#"$root"}: $warnings"
done

listing=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's,^\./,/,')
for file in \
  /usr/bin/tilivakka \
  "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tilivakka/libtilivakka_window.so" \
  "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tilivakka/libtilivakka_pdf.so" \
  "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tilivakka/libtilivakka_zip.so" \
  /usr/share/applications/tilivakka.desktop \
  /usr/share/mime/packages/tilivakka.xml \
  /usr/share/icons/hicolor/32x32/apps/tilivakka.png \
  /usr/share/icons/hicolor/64x64/apps/tilivakka.png \
  /usr/share/icons/hicolor/128x128/apps/tilivakka.png \
  /usr/share/icons/hicolor/256x256/apps/tilivakka.png \
  /usr/share/icons/hicolor/scalable/apps/tilivakka.svg \
  /usr/share/man/man1/tilivakka.1.gz \
  /usr/share/man/en/man1/tilivakka.1.gz \
  /usr/share/metainfo/fi.tilivakka.Tilivakka.metainfo.xml \
  /usr/share/tilivakka/malliyhdistys.tvk \
  /usr/share/tilivakka/mallit/yhdistys-tilikartta.tvk \
  /usr/share/doc/tilivakka/copyright \
  /usr/share/doc/tilivakka/changelog.gz; do
  grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done

# One version: the package's, the program's and the metainfo's release.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ "$("$root/usr/bin/tilivakka" --version)" = "tilivakka $version" ] ||
  fail "tilivakka --version does not say $version"
grep -q "<release version=\"$version\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo's release is not $version"
for dependency in fonts-liberation fonts-dejavu-core qt6-translations-l10n libqt6widgets6 \
  libcairo2; do
  dpkg-deb -f "$deb" Depends | grep -q "\b$dependency\b" || fail "no dependency on $dependency"
done

# The stripped program as packaged reads the packaged example book.
"$root/usr/bin/tilivakka" --check "$root/usr/share/tilivakka/malliyhdistys.tvk" >/dev/null ||
  fail "tilivakka --check on the packaged example book"
# The PDF device is a module of its own, found where the package put it.
"$root/usr/bin/tilivakka" --print paivakirja "$root/usr/share/tilivakka/malliyhdistys.tvk" \
  --output - >/dev/null || fail "tilivakka --print on the packaged example book"

[ $failed -eq 0 ] || exit 1
echo "Package check passed"
