#!/bin/sh
# Installs the Debian packages the build and the programs need, and only those missing:
# as root directly, otherwise through sudo. Without either it names them and fails.
# With --test also those only the tests need.
set -eu
# xclip and wl-clipboard are run, not linked: the clipboard on X11 and Wayland.
packages="g++ cmake ninja-build bison libgtest-dev pkg-config libzip-dev libcurl4-openssl-dev xclip wl-clipboard"
# Qt 6 Core and Widgets for the GUI programs; Carlito stands in for Calibri.
packages="$packages qt6-base-dev fonts-crosextra-carlito"
# Xlib and XTest: zopClip follows the focused window and sends keys on X11.
packages="$packages libx11-dev libxtst-dev"
# An X server of its own for the clipboard test.
[ "${1:-}" = "--test" ] && packages="$packages xvfb xauth"
missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
# The layer check of the tests is a Python script; any python3 on the path will do.
command -v python3 >/dev/null 2>&1 || missing="$missing python3"
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "Missing Debian packages:$missing" >&2
  echo "Install them as root (apt-get install$missing), or run this again with sudo available." >&2
  exit 1
fi

# Another package install (unattended upgrades, a second run of this) may hold apt's or
# dpkg's lock: wait for it, lock_wait seconds at most over both steps, then name the lock.
lock_wait=${ZOP_PACKAGE_LOCK_WAIT:-300}
deadline=$(( $(date +%s) + lock_wait ))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
exec 4>&1

# Runs apt-get with the arguments; its errors are shown as they come and kept.
apt_get() {
  while :; do
    left=$(( deadline - $(date +%s) ))
    [ "$left" -gt 0 ] || left=1
    { status=0
      $as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>&1 1>&4 4>&- ||
        status=$?
      echo "$status" >"$scratch/status"; } | tee "$scratch/errors" >&2
    [ "$(cat "$scratch/status")" -eq 0 ] && return 0
    # apt-get update does not wait for the lock of the package lists by itself.
    lock=$(sed -n -e 's/.*Could not get lock \([^ ]*\)\. .*/\1/p' \
                  -e 's/.*Unable to acquire the dpkg frontend lock (\([^)]*\)).*/\1/p' "$scratch/errors" | head -n 1)
    [ -n "$lock" ] || return 1
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "Another package manager still holds $lock after $lock_wait seconds." >&2
      echo "Run this again once it has finished (see: ps -C apt-get,apt,dpkg,unattended-upgr)." >&2
      return 1
    fi
    echo "Waiting for another package manager to release $lock..." >&2
    sleep 5
  done
}

echo "Installing:$missing"
apt_get update
apt_get install -y --no-install-recommends $missing
