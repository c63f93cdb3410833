#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorvane. Arguments are passed on.
#   ./run.sh            the desktop application
#   ./run.sh demo       builds a sample album and its delivery image, no display needed
#   ./run.sh package    builds the Debian package zorvane_<version>_amd64.deb in build/
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
build_dir="${ZORVANE_BUILD_DIR:-$here/build}"
export ZORVANE_PROGRAM_DIR="${ZORVANE_PROGRAM_DIR:-$here/installdata}"
if [ "${1:-}" = "package" ]; then
  log="$(cmake --build "$build_dir" --target package 2>&1)" || { echo "$log" >&2; exit 1; }
  # CPack names what it made: "CPack: - package: <path> generated."
  deb="$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$log" | tail -n 1)"
  echo "Debian パッケージを作成しました: $deb"
  echo "インストール: sudo apt-get install $deb"
  exit 0
fi
if [ "${1:-}" = "demo" ]; then
  shift
  exec "$here/scripts/demo.sh" "$build_dir/zorvane-cli" "$@"
fi
exec "$build_dir/zorvane" "$@"
