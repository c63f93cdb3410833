#!/usr/bin/env bash
# Installs the build into a temporary prefix (cmake --install) and checks the
# installed tree as a user would meet it (scripts/check-installed.sh).
#   tests/packaging/install_tree.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
cmake --install "$build_dir" --prefix "$root/usr" >/dev/null
"$here/scripts/check-installed.sh" "$root/usr"
