#!/usr/bin/env bash
# Builds a sample construction album (国土交通省 デジタル写真管理情報基準 R5年3月版)
# from generated photos and a generated reference drawing, enters its
# management index data, checks it and writes its delivery image (with the
# construction management file INDEX_C.XML). No display is needed.
#   scripts/demo.sh PATH-OF-zorvane-cli [FOLDER]
# FOLDER (default ./demo-YYYYmmdd-HHMMSS) must not exist yet or be empty.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "使い方: $0 zorvane-cli のパス [作成先フォルダ]" >&2
  exit 2
fi
cli="$1"
target="${2:-./demo-$(date +%Y%m%d-%H%M%S)}"
if [ ! -x "$cli" ]; then
  echo "zorvane-cli がありません: $cli" >&2
  exit 1
fi
if [ -e "$target" ] && [ -n "$(ls -A "$target" 2>/dev/null || echo x)" ]; then
  echo "作成先フォルダが空ではありません: $target" >&2
  exit 1
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

mkdir -p "$target"
target="$(cd "$target" && pwd)"
album="$target/サンプル工事.csa"
photos="$target/撮影写真"
image="$target/納品イメージ"
pdf="$target/サンプル工事.pdf"

echo "アルバムを作成しています: $album"
"$cli" --quiet new "$album" --standard "国土交通省 デジタル写真管理情報基準 R5年3月版" >/dev/null

echo "写真と参考図を作成しています: $photos"
"$cli" make-sample-photos "$photos" 8 --drawings 1 >/dev/null

# Photos into classification folders; the import prints "KEY<TAB>source" per photo.
keys=()
import_into() {
  local folder="$1"
  shift
  while IFS=$'\t' read -r key _; do
    case "$key" in
      P[0-9][0-9][0-9][0-9][0-9][0-9][0-9]) keys+=("$key") ;;
    esac
  done < <("$cli" import "$album" --folder "$folder" "$@")
}
import_into '着手前及び完成' "$photos/IMG_0001.JPG" "$photos/IMG_0002.JPG"
import_into '施工状況\道路土工' "$photos/IMG_0003.JPG" "$photos/IMG_0004.JPG" "$photos/IMG_0005.JPG"
import_into '品質管理' "$photos/IMG_0006.JPG" "$photos/IMG_0007.JPG" "$photos/IMG_0008.JPG"
if [ "${#keys[@]}" -ne 8 ]; then
  echo "写真を取り込めませんでした（${#keys[@]} 枚）" >&2
  exit 1
fi

echo "写真の項目を入力しています"
# title | photo class | work type | kind | detail | place
items=(
  '着手前全景|着手前及び完成写真|||| No.0 起点側'
  '着手前全景（終点側）|着手前及び完成写真|||| No.10 終点側'
  '掘削状況|施工状況写真|道路土工|掘削工|土砂掘削|No.3'
  '路体盛土状況|施工状況写真|道路土工|路体盛土工|路体（築堤）盛土|No.5'
  '法面整形状況|施工状況写真|道路土工|法面整形工|盛土部|No.6 左側'
  '現場密度試験|品質管理写真|道路土工|路体盛土工|現場密度|No.5'
  '締固め度測定|品質管理写真|道路土工|路床盛土工|締固め度|No.7'
  '材料検収|品質管理写真|道路土工|路床盛土工|材料|資材置場'
)
for i in "${!keys[@]}"; do
  IFS='|' read -r title cls work kind detail place <<<"${items[$i]}"
  args=("写真タイトル=$title" "写真区分=$cls" "撮影箇所=${place# }")
  [ -n "$work" ] && args+=("工種=$work")
  [ -n "$kind" ] && args+=("種別=$kind")
  [ -n "$detail" ] && args+=("細別=$detail")
  [ "$i" -eq 0 ] && args+=("代表写真=1")
  "$cli" set "$album" "${keys[$i]}" "${args[@]}"
done
echo "参考図を添付しています: ${keys[2]} 掘削状況"
"$cli" attach-drawing "$album" "${keys[2]}" "$photos/DRAWING_0001.TIF" --title "掘削平面図" >/dev/null

echo "工事管理情報を入力しています（住所は2件）"
"$cli" index "$album" --add-group 住所情報 \
  発注年度=2024 工事番号=R06-0123 工事名称=○○道路改良工事 \
  工事実績システムバージョン番号=6.0 工事実績システム登録番号=1234567890 \
  工事分野=道路 工事業種=一般土木工事 工種=道路土工 工法型式=掘削工 \
  住所コード=13101 住所=東京都千代田区 '住所コード#2=13102' '住所#2=東京都中央区' \
  工期開始日=2024-04-01 工期終了日=2025-03-31 工事内容=道路改良工事一式 \
  測地系=01 発注者-大分類=国土交通省 発注者-中分類=関東地方整備局 発注者-小分類=○○国道事務所 \
  発注者コード=12345678 請負者名=サンプル建設株式会社 \
  西側境界座標経度=1394500 東側境界座標経度=1394600 北側境界座標緯度=354100 南側境界座標緯度=354000 >/dev/null

echo "納品データチェックをしています"
check_csv="$target/納品データチェック結果.csv"
set +e
"$cli" --quiet check "$album" --csv "$check_csv" >/dev/null
check_status=$?
set -e
case "$check_status" in
  0) echo "  エラーはありません（結果: $check_csv）" ;;
  1) echo "  エラーがあります（結果: $check_csv）" >&2; exit 1 ;;
  *) echo "  チェックできませんでした" >&2; exit 1 ;;
esac

echo "納品イメージを作成しています: $image"
disks="$("$cli" --quiet export "$album" "$image" --stylesheet)"

echo "写真帳をPDFに出力しています: $pdf"
pages="$("$cli" --quiet print "$album" --pdf "$pdf")"

echo
echo "アルバム:       $album"
echo "写真帳（PDF）:  $pdf（${pages} ページ）"
echo "チェック結果:   $check_csv"
echo "納品イメージ:   $image"
while IFS= read -r d; do
  [ -n "$d" ] && echo "  $d"
done <<<"$disks"
