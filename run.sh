#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorvane. Arguments are passed on.
#   ./run.sh            the desktop application
#   ./run.sh demo       builds a sample album and its delivery image, no display needed
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
build_dir="${ZORVANE_BUILD_DIR:-$here/build}"
export ZORVANE_PROGRAM_DIR="${ZORVANE_PROGRAM_DIR:-$here/installdata}"
if [ "${1:-}" = "demo" ]; then
  shift
  exec "$here/scripts/demo.sh" "$build_dir/zorvane-cli" "$@"
fi
exec "$build_dir/zorvane" "$@"
