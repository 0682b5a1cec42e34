#!/bin/sh
# The committed balance, house and text assets are what the sheets in assets/Sheets give: the sheets
# are imported into a copy of the assets, which must then equal the committed ones.
#   sheets_up_to_date.sh SHEETLOOM PROJECT_ROOT
set -eu
sheetloom=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/assets" "$work/assets"
"$sheetloom" --from "$root/assets/Sheets" --assets "$work/assets" --data-dir "$work/data"
if ! diff -r "$root/assets" "$work/assets"; then
    echo "The committed assets are not what assets/Sheets gives: run 'sheetloom --from assets/Sheets' and commit the result" >&2
    exit 1
fi
echo "The committed assets are what assets/Sheets gives"
