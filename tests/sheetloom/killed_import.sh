#!/bin/bash
# Imports stopped at every moment, RUNS times, by SIGKILL, SIGINT and SIGTERM in turn: every asset
# stays whole (as it was, or as one of the imports writes it); an import stopped by SIGINT or SIGTERM
# leaves nothing in the data folder or the assets folder; and whatever a killed import left, the next
# import succeeds and leaves nothing either.
#   killed_import.sh SHEETLOOM PROJECT_ROOT [RUNS]
set -eu
sheetloom=$1
root=$2
runs=${3:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two exports with many texts, so that an import takes long enough to be stopped in the middle.
for side in a b; do
    mkdir "$work/$side"
    cp "$root"/assets/Sheets/*.csv "$work/$side/"
    awk -v side="$side" 'BEGIN { for (i = 0; i < 20000; i++) printf "tok_%d\tТекст %s %d\tText %s %d\n", i, side, i, side, i }' \
        >>"$work/$side/Localization.csv"
done
sed -i 's/^UnitSpeed\t.*/UnitSpeed\t2,5/' "$work/a/Constants.csv"
sed -i 's/^UnitSpeed\t.*/UnitSpeed\t3,5/' "$work/b/Constants.csv"

for side in a b; do
    cp -R "$root/assets" "$work/alone-$side"
    "$sheetloom" --from "$work/$side" --assets "$work/alone-$side" --data-dir "$work/data-alone" >/dev/null 2>&1
done
cp -R "$root/assets" "$work/assets"

whole() {
    for asset in GameBalance.json LocalizationsContainer.json GameHouses.json; do
        cmp -s "$work/assets/$asset" "$root/assets/$asset" ||
            cmp -s "$work/assets/$asset" "$work/alone-a/$asset" ||
            cmp -s "$work/assets/$asset" "$work/alone-b/$asset" || {
            echo "run $run: $asset is damaged" >&2
            return 1
        }
    done
}

nothing_left() {
    if [ -n "$(ls -A "$work/data" 2>/dev/null | grep '^~' || true)" ] || ls -A "$work/assets" | grep -q '\.new$'; then
        echo "run $run ($1): left behind:" "$(ls -A "$work/data" 2>/dev/null)" "$(ls -A "$work/assets" | grep '\.new$')" >&2
        return 1
    fi
}

signals=(KILL INT TERM)
stopped=0
run=1
while [ "$run" -le "$runs" ]; do
    side=$([ $((run % 2)) -eq 0 ] && echo a || echo b)
    signal=${signals[$((run % 3))]}
    delay=$(printf '0.%03d' $(((run * 7) % 150)))
    "$sheetloom" --from "$work/$side" --assets "$work/assets" --data-dir "$work/data" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -s "$signal" "$pid" 2>/dev/null || true
    status=0
    # (The shell's own "Killed" notice is not wanted in the output.)
    { wait "$pid"; } 2>/dev/null || status=$?
    whole
    if [ "$status" -ne 0 ]; then
        stopped=$((stopped + 1))
        if [ "$signal" != KILL ]; then
            nothing_left "stopped by SIG$signal, exit $status"
        fi
    fi
    # The next import takes over whatever was left.
    if ! "$sheetloom" --from "$work/$side" --assets "$work/assets" --data-dir "$work/data" >"$work/log" 2>&1; then
        echo "run $run: the import after SIG$signal failed:" >&2
        cat "$work/log" >&2
        exit 1
    fi
    whole
    nothing_left "the next import"
    run=$((run + 1))
done
echo "$runs imports signalled at moments through the import, $stopped stopped before the end: every asset whole, nothing left behind"
