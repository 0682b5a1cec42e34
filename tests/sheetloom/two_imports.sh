#!/bin/sh
# Two imports started together on one assets folder, RUNS times: each must succeed, and the balance
# must end up as exactly what one of the two imports writes alone, never a mix or a torn file.
#   two_imports.sh SHEETLOOM PROJECT_ROOT [RUNS]
set -eu
sheetloom=$1
root=$2
runs=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two exports that differ in the balance and in the texts, so that both imports write.
for side in a b; do
    mkdir "$work/$side"
    cp "$root"/assets/Sheets/*.csv "$work/$side/"
done
sed -i 's/^UnitSpeed\t.*/UnitSpeed\t2,5/' "$work/a/Constants.csv"
sed -i 's/^UnitSpeed\t.*/UnitSpeed\t3,5/' "$work/b/Constants.csv"
printf 'race_a\tА\tA\n' >>"$work/a/Localization.csv"
printf 'race_b\tБ\tB\n' >>"$work/b/Localization.csv"

# What each writes alone.
for side in a b; do
    cp -R "$root/assets" "$work/alone-$side"
    "$sheetloom" --from "$work/$side" --assets "$work/alone-$side" --data-dir "$work/data-alone-$side" >/dev/null 2>&1
done

same_as_one() {
    cmp -s "$work/assets/$1" "$work/alone-a/$1" || cmp -s "$work/assets/$1" "$work/alone-b/$1"
}

run=1
while [ "$run" -le "$runs" ]; do
    rm -rf "$work/assets" "$work/data-a" "$work/data-b"
    cp -R "$root/assets" "$work/assets"
    "$sheetloom" --from "$work/a" --assets "$work/assets" --data-dir "$work/data-a" >"$work/log-a" 2>&1 &
    first=$!
    "$sheetloom" --from "$work/b" --assets "$work/assets" --data-dir "$work/data-b" >"$work/log-b" 2>&1 &
    second=$!
    status=0
    wait "$first" || status=$?
    wait "$second" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "run $run: an import failed" >&2
        cat "$work/log-a" "$work/log-b" >&2
        exit 1
    fi
    for asset in GameBalance.json LocalizationsContainer.json GameHouses.json; do
        if ! same_as_one "$asset"; then
            echo "run $run: $asset is not what either import writes" >&2
            exit 1
        fi
    done
    if ls -A "$work/assets" | grep -q '\.new$'; then
        echo "run $run: a temporary file was left in the assets folder" >&2
        exit 1
    fi
    run=$((run + 1))
done
echo "$runs runs of two imports at once: every asset whole, as one of them wrote it"
