#!/bin/sh
# Installs the Debian packages the build and the programs need, and only those missing:
# as root directly, otherwise through sudo. Without either it names them and fails.
# With --test also those only the tests need.
set -eu
# xclip and wl-clipboard are run, not linked: the clipboard on X11 and Wayland.
packages="g++ cmake ninja-build bison libgtest-dev pkg-config libzip-dev libcurl4-openssl-dev xclip wl-clipboard"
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
echo "Installing:$missing"
$as_root apt-get update
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
