#!/usr/bin/env bash
# Checks an installed Zorvane tree as a user would meet it, away from the
# repository:
#   scripts/check-installed.sh PREFIX
# PREFIX is the folder holding bin/ and share/ (for example the usr/ of an
# unpacked package, or the prefix given to cmake --install). Checks the
# files of the desktop integration, runs the installed zorvane-cli (version,
# new album, import, delivery export) and zorvane (first start) with
# ZORVANE_PROGRAM_DIR unset and a private home, validates the desktop entry and
# asks xdg-mime for the type of an album once the MIME file is installed.
# Needs desktop-file-validate, update-mime-database, xdg-mime and mimetype
# (desktop-file-utils, shared-mime-info, xdg-utils, libfile-mimeinfo-perl).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "使い方: $0 インストール先（bin と share のあるフォルダ）" >&2
  exit 2
fi
prefix="$(cd "$1" && pwd)"
work="$(mktemp -d)"
gui_pid=""
cleanup() {
  if [ -n "$gui_pid" ]; then
    kill "$gui_pid" 2>/dev/null || true
    wait "$gui_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "NG: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "OK: $*"; }

for tool in desktop-file-validate update-mime-database xdg-mime mimetype; do
  command -v "$tool" >/dev/null || { echo "$tool がありません" >&2; exit 1; }
done

# What the package must hold.
for f in bin/zorvane bin/zorvane-cli \
         share/zorvane/oem.ini share/zorvane/OstrelFiles.xml share/zorvane/Env/Ystatus.ini \
         share/applications/zorvane.desktop share/mime/packages/zorvane.xml \
         share/icons/hicolor/scalable/apps/zorvane.svg \
         share/man/man1/zorvane.1.gz share/man/man1/zorvane-cli.1.gz \
         share/doc/zorvane/copyright share/doc/zorvane/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f がありません"
done
# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/zorvane.png"
  if [ ! -f "$png" ]; then
    fail "アイコン ${size}x${size} がありません"
  elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
    fail "アイコン ${size}x${size} の大きさが $(png_size "$png") です"
  fi
done
[ "$failures" -eq 0 ] && ok "インストールされたファイル"

# A user without the repository: private home and XDG folders, the installed
# programs first on the path, no program folder given.
mkdir -p "$work/home" "$work/album"
run_as_user() {
  env -u ZORVANE_PROGRAM_DIR HOME="$work/home" \
    XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
    XDG_STATE_HOME="$work/home/state" XDG_CACHE_HOME="$work/home/cache" \
    PATH="$prefix/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen "$@"
}

version="$(run_as_user zorvane-cli --version)" || fail "zorvane-cli --version が失敗しました"
case "$version" in
  "zorvane-cli "[0-9]*) ok "$version" ;;
  *) fail "zorvane-cli --version: $version" ;;
esac

album="$work/album/現場.csa"
standard="$(run_as_user zorvane-cli standards | awk -F'\t' '$3 != "ZorvaneI.env" { print $2; exit }')"
if [ -z "$standard" ]; then
  fail "zorvane-cli standards が要領・基準を示しません"
elif run_as_user zorvane-cli --quiet new "$album" --standard "$standard" >/dev/null &&
     run_as_user zorvane-cli make-sample-photos "$work/photos" 2 >/dev/null &&
     run_as_user zorvane-cli --quiet import "$album" --folder '着手前及び完成' "$work/photos" >/dev/null &&
     disk="$(run_as_user zorvane-cli --quiet export "$album" "$work/image" --continue-on-check-errors | head -n 1)"; then
  if [ -f "$disk/PHOTO/PHOTO.XML" ] && [ -f "$disk/PHOTO/PIC/P0000001.JPG" ] &&
     ls "$disk"/PHOTO/PHOTO*.DTD >/dev/null 2>&1; then
    ok "zorvane-cli new / import / export（$standard）"
  else
    fail "納品イメージに PHOTO.XML、DTD、写真がそろっていません: $disk"
  fi
else
  fail "zorvane-cli new / import / export が失敗しました"
fi

# The desktop program's first start makes the user data folder and copies
# the installed data into it; the start menu then waits for the user.
userdata="$work/home/data/Ostrel/Zorvane/18"
run_as_user zorvane >"$work/gui.log" 2>&1 &
gui_pid=$!
for _ in $(seq 1 120); do
  if [ -n "$(ls -A "$userdata" 2>/dev/null)" ] || ! kill -0 "$gui_pid" 2>/dev/null; then
    break
  fi
  sleep 0.5
done
if [ -n "$(ls -A "$userdata" 2>/dev/null)" ]; then
  ok "zorvane の初回起動でユーザーデータフォルダを作成"
else
  fail "zorvane がユーザーデータフォルダを作成しません（$(tail -n 3 "$work/gui.log")）"
fi
kill "$gui_pid" 2>/dev/null || true
wait "$gui_pid" 2>/dev/null || true
gui_pid=""

if desktop-file-validate "$prefix/share/applications/zorvane.desktop"; then
  ok "desktop-file-validate"
else
  fail "desktop-file-validate"
fi

# The MIME file installed for the user alone, as the package's trigger does
# for the system.
mime_home="$work/xdg"
mkdir -p "$mime_home/mime/packages"
cp "$prefix/share/mime/packages/zorvane.xml" "$mime_home/mime/packages/"
XDG_DATA_HOME="$mime_home" update-mime-database "$mime_home/mime"
cp "$album" "$work/x.csa"
cp "$album" "$work/拡張子なし"
: >"$work/y.csb"
for f in x.csa y.csb 拡張子なし; do
  type="$(cd "$work" && XDG_DATA_HOME="$mime_home" xdg-mime query filetype "$f")"
  if [ "$type" = "application/x-zorvane-album" ]; then
    ok "xdg-mime query filetype $f: $type"
  else
    fail "xdg-mime query filetype $f: $type"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures 件の不合格" >&2
  exit 1
fi
echo "すべて合格: $prefix"
