#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: as
# built for use, then built with AddressSanitizer and UndefinedBehaviorSanitizer
# (a finding of either fails its test). Arguments are passed on to ctest.
# ZORVANE_SANITIZE=0 skips the second run.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export QT_QPA_PLATFORM=offscreen
status=0

"$here/scripts/setup.sh" || exit 1
(cd "${ZORVANE_BUILD_DIR:-$here/build}" && ctest --output-on-failure -j "$(nproc)" "$@") || status=1

if [ "${ZORVANE_SANITIZE:-1}" != "0" ]; then
  "$here/scripts/setup.sh" --sanitize || exit 1
  (
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
    cd "${ZORVANE_SANITIZE_BUILD_DIR:-$here/build-asan}" && ctest --output-on-failure -j "$(nproc)" "$@"
  ) || status=1
fi
exit $status
