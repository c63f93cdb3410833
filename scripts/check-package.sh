#!/usr/bin/env bash
# Checks the Debian package: unpacks it into a temporary root (dpkg -x),
# checks the unpacked tree (scripts/check-installed.sh), shows its control
# data and runs lintian on it when lintian is installed.
#   scripts/check-package.sh build/zorvane_<version>_amd64.deb
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "使い方: $0 zorvane_<バージョン>_amd64.deb" >&2
  exit 2
fi
deb="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

dpkg-deb --field "$deb" Package Version Architecture Depends
dpkg -x "$deb" "$root"
"$here/scripts/check-installed.sh" "$root/usr"

if command -v lintian >/dev/null; then
  echo "lintian:"
  # Errors fail the check; warnings and notes are shown.
  lintian --fail-on error --display-info "$deb"
else
  echo "lintian がないため省略しました（lintian パッケージ）"
fi
