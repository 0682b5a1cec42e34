#!/bin/bash
# Time and peak memory of one import of the largest sheet the importer reads (8 MB) and of the first
# one it refuses (a byte more), for three shapes of sheet: half comment rows, 20,000 comment columns,
# and short rows (the most cells per byte).
#   bench/sheet_import_limits.sh [SHEETLOOM]   (default: build/default/app/sheetloom)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sheetloom=${1:-$root/build/default/app/sheetloom}
limit=$((8 << 20))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sheet SHAPE BYTES FILE: a Localization sheet of that shape, padded with one comment row to BYTES.
sheet() {
    awk -v shape="$1" -v bytes="$2" 'BEGIN {
        header = "Token\tRussian\tEnglish"
        if (shape == "columns") { for (k = 0; k < 20000; k++) header = header "\t#c" k; cells = ""; for (k = 0; k < 20000; k++) cells = cells "\tx" }
        printf "%s\n", header; size = length(header) + 1
        for (i = 0; ; i++) {
            if (shape == "rows") block = "#comment " i "\nt" i "\tr\te\n"
            else if (shape == "columns") block = "t" i "\tr\te" cells "\n"
            else block = "t" i "\tr\te\n"
            if (size + length(block) + 3 > bytes) break
            printf "%s", block; size += length(block)
        }
        pad = bytes - size - 2; line = "#"; for (k = 0; k < pad; k++) line = line "p"; printf "%s\n", line
    }' >"$3"
}

printf '%-8s %10s  %s\n' shape bytes "time, peak memory, exit status"
for shape in rows columns short; do
    for bytes in "$limit" $((limit + 1)); do
        rm -rf "$work/sheets" "$work/assets" "$work/data"
        mkdir "$work/sheets"
        sheet "$shape" "$bytes" "$work/sheets/Localization.csv"
        cp -R "$root/assets" "$work/assets"
        printf '%-8s %10s  ' "$shape" "$(stat -c %s "$work/sheets/Localization.csv")"
        /usr/bin/time -f "%e s, %M KB, exit %x" "$sheetloom" Localization --from "$work/sheets" \
            --assets "$work/assets" --data-dir "$work/data" 2>&1 >/dev/null | tail -1
    done
done
