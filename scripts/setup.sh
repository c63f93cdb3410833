#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds the project.
#   scripts/setup.sh              the program in build/ (or $ZORVANE_BUILD_DIR)
#   scripts/setup.sh --sanitize   the program and its tests under AddressSanitizer
#                                 and UndefinedBehaviorSanitizer in build-asan/
#                                 (or $ZORVANE_SANITIZE_BUILD_DIR), no benchmarks
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev
  libxml2-dev libxml2-utils libsqlite3-dev libexiv2-dev libtiff-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth
  # the Debian package (CPack reads the executables' dependencies with file)
  # and the check of the installed tree (desktop entry, MIME type)
  file desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl
  # the album print (Word output) and its tests (poppler's PDF tools, unzip)
  libzip-dev poppler-utils unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--sanitize" ]; then
  build_dir="${ZORVANE_SANITIZE_BUILD_DIR:-$here/build-asan}"
  # -O1 with line tables only: readable reports at half the compile time of
  # the release flags.
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
          "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
          "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
          -DZORVANE_SANITIZE=ON -DZORVANE_BUILD_BENCH=OFF)
else
  build_dir="${ZORVANE_BUILD_DIR:-$here/build}"
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$here" -B "$build_dir" -G Ninja "${config[@]}"
fi
cmake --build "$build_dir" -j "$(nproc)"
