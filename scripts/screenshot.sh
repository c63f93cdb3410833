#!/usr/bin/env bash
# Takes a picture of the program's windows.
#   scripts/screenshot.sh OUT.png COMMAND [ARGS...]
#       runs COMMAND under a virtual X display (xvfb-run), waits
#       SCREENSHOT_DELAY seconds (default 5), saves the whole screen to
#       OUT.png with ImageMagick's "import" and stops the command.
#   scripts/screenshot.sh OUT.png
#       without ImageMagick or a command: the start menu drawn off-screen by
#       the widget tests (BUILD_DIR, default ./build, must hold tests/test_ui).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "使い方: $0 出力.png [コマンド [引数...]]" >&2
  exit 2
fi
out="$1"
shift
case "$out" in /*) ;; *) out="$(pwd)/$out" ;; esac
delay="${SCREENSHOT_DELAY:-5}"

if [ $# -gt 0 ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run がありません (xvfb パッケージ)" >&2
    exit 1
  fi
  if ! command -v import >/dev/null; then
    echo "import がありません (imagemagick パッケージ)。コマンドなしで実行するとテストの画面を保存します。" >&2
    exit 1
  fi
  # The command and the grab share one display; the command is stopped afterwards.
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    out="$1"; delay="$2"; shift 2
    "$@" & pid=$!
    sleep "$delay"
    status=0
    import -window root "$out" || status=$?
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit "$status"' screenshot "$out" "$delay" "$@"
else
  build="${BUILD_DIR:-build}"
  test_ui="$build/tests/test_ui"
  if [ ! -x "$test_ui" ]; then
    echo "テストプログラムがありません: $test_ui (cmake --build $build --target test_ui)" >&2
    exit 1
  fi
  here="$(cd "$(dirname "$0")/.." && pwd)"
  QT_QPA_PLATFORM=offscreen ZORVANE_PROGRAM_DIR="$here/installdata" ZORVANE_SCREENSHOT="$out" \
    "$test_ui" --gtest_filter='StartMenuWindows.MenuScreenshot' >/dev/null
fi
if [ ! -s "$out" ]; then
  echo "画像を保存できませんでした: $out" >&2
  exit 1
fi
echo "$out"
