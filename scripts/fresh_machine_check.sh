#!/usr/bin/env bash
# Runs the README's commands as a newcomer runs them on a pristine Debian 12: in a chroot made by
# debootstrap, with the checkout cloned into root's home folder (mode 0700, so that other users
# cannot enter it) and the commands run as root, each right after the one the README puts before
# it. First, as a user without sudo, the missing sudo is told.
#
#   scripts/fresh_machine_check.sh [--without-tests] [ROOT]
#
# Needs root (debootstrap and chroot do), debootstrap (installed when missing) and a Debian
# mirror (DEBIAN_MIRROR, deb.debian.org by default). ROOT is a new folder under /var/tmp unless
# given; a ROOT made before is used again as it is. It is slow, so it is not part of CI: run it
# before a release. --without-tests leaves out scripts/test.sh (the longest step, which uses
# every core it is given; CORES, 4 by default, limits them). The last lines tell how long the
# set-up took and how much it installed.
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=1
if [ "${1:-}" = "--without-tests" ]; then
  with_tests=0
  shift
fi
[ "$(id -u)" -eq 0 ] || { echo "Run this as root: debootstrap and chroot need it." >&2; exit 1; }
scripts/install-deps.sh debootstrap git

root=${1:-$(mktemp -d /var/tmp/tilivakka-fresh-XXXXXX)}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
cores=${CORES:-4}
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== A pristine Debian 12 in $root"
  debootstrap bookworm "$root" "$mirror"
fi
# What the packages take, in MB, as dpkg counts it.
installed_size() {
  chroot "$root" dpkg-query -W -f='${Installed-Size}\n' | awk '{ kb += $1 } END { print int(kb / 1024) }'
}
base_size=$(installed_size)

mounted=()
unmount() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap unmount EXIT
for folder in proc sys dev dev/pts; do
  mountpoint -q "$root/$folder" && continue
  case "$folder" in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sysfs "$root/sys" ;;
    dev) mount --bind /dev "$root/dev" ;;
    dev/pts) mount --bind /dev/pts "$root/dev/pts" ;;
  esac
  mounted+=("$root/$folder")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The checkout as committed, where a newcomer clones it.
rm -rf "$root/root/tilivakka" "$root/home/neuvoja/tilivakka"
git clone --quiet --no-hardlinks "$PWD" "$root/root/tilivakka"
chmod 0700 "$root/root"

# in_root COMMAND...: a command in the chroot as root in the checkout, with only the cores given,
# no display and the environment a login gives.
in_root() {
  taskset -c "0-$((cores - 1))" chroot "$root" /usr/bin/env -i HOME=/root \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive \
    /bin/bash -c "cd /root/tilivakka && $*"
}

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

echo "== Without root and without sudo the scripts say what is missing"
chroot "$root" /bin/bash -c 'id neuvoja >/dev/null 2>&1 || useradd -m neuvoja'
git clone --quiet --no-hardlinks "$PWD" "$root/home/neuvoja/tilivakka"
chroot "$root" chown -R neuvoja: /home/neuvoja/tilivakka
if said=$(chroot "$root" runuser -u neuvoja -- /usr/bin/env -i HOME=/home/neuvoja \
  PATH=/usr/bin:/bin /bin/bash -c 'cd ~/tilivakka && ./scripts/run.sh --check examples/malliyhdistys.tvk' 2>&1); then
  fail "run.sh without root or sudo went on: $said"
fi
grep -q "no sudo" <<<"$said" || fail "run.sh without sudo does not say so: $said"

started=$(date +%s)
echo "== ./scripts/run.sh --check examples/malliyhdistys.tvk"
in_root ./scripts/run.sh --check examples/malliyhdistys.tvk >/dev/null || fail "run.sh --check"

echo "== ./scripts/run.sh without a display"
status=0
said=$(in_root ./scripts/run.sh 2>&1) || status=$?
[ "$status" -eq 69 ] || fail "run.sh without a display exits $status"
grep -q "the window needs a display" <<<"$said" || fail "no word of the display: $said"
grep -q "ikkuna tarvitsee näytön" <<<"$said" || fail "no word of the display in Finnish: $said"
run_done=$(date +%s)

echo "== Installing without a package, as the README says"
in_root 'cmake --install build --prefix ~/.local >/dev/null &&
  { update-desktop-database ~/.local/share/applications 2>/dev/null || true; } &&
  update-mime-database ~/.local/share/mime &&
  ~/.local/bin/tilivakka --check ~/.local/share/tilivakka/malliyhdistys.tvk >/dev/null' ||
  fail "cmake --install and the installed program"

echo "== ./scripts/package.sh and apt install ./build/tilivakka_*.deb"
in_root './scripts/package.sh >/dev/null && apt-get install -y -qq ./build/tilivakka_*.deb >/dev/null &&
  tilivakka --check /usr/share/tilivakka/malliyhdistys.tvk >/dev/null &&
  tilivakka --print paivakirja /usr/share/tilivakka/malliyhdistys.tvk --output /tmp/p.pdf' ||
  fail "the package, installed and run"
package_done=$(date +%s)

if [ "$with_tests" -eq 1 ]; then
  echo "== ./scripts/test.sh"
  in_root "FUZZ_SECONDS=${FUZZ_SECONDS:-20} ./scripts/test.sh" || fail "scripts/test.sh"
fi
tests_done=$(date +%s)

installed=$(($(installed_size) - base_size))
echo "== Set-up"
echo "run.sh's first run: $(((run_done - started) / 60)) min; the package: $(((package_done - run_done) / 60)) min"
[ "$with_tests" -eq 1 ] && echo "test.sh's first run: $(((tests_done - package_done) / 60)) min"
echo "installed beside the Debian base: $installed MB (in $root)"
[ $failed -eq 0 ] || exit 1
echo "The README's commands work on a fresh machine"
