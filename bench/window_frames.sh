#!/bin/bash
# The first appearance of the result windows on each shipped level at both screen sizes, each case in
# a process of its own (a window appears for the first time only once a process), on one core each.
#   bench/window_frames.sh [CORE...]   (default core 3; several cores run that many cases at once)
#   LAMPLIGHT_BENCH=path/to/lamplight_bench overrides build/default/bench/lamplight_bench
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${LAMPLIGHT_BENCH:-$root/build/default/bench/lamplight_bench}
cores=("${@:-3}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # LEVEL SCALE CORE
    taskset -c "$3" "$bench" --benchmark_filter="^WindowFrames/level:$1/scale:$2/" --benchmark_format=csv \
        2>/dev/null | grep -E '^(name|"WindowFrames)' >"$work/$(printf %02d "$1")-$2.csv"
}

i=0
for scale in 1 2; do
    for level in $(seq 1 20); do
        run "$level" "$scale" "${cores[$((i % ${#cores[@]}))]}" &
        i=$((i + 1))
        if ((i % ${#cores[@]} == 0)); then wait; fi
    done
done
wait
cat "$work"/*-1.csv "$work"/*-2.csv | awk -F, '
    /^name/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i }; next }
    !header++ {
        printf "%5s %5s %9s %8s %8s %13s %12s %7s %8s %11s\n", "level", "size", "window_ms", "lists_ms",
            "draw_ms", "window_allocs", "alloc_frames", "glyphs", "uploads", "load_glyphs"
    }
    {
        split($1, name, "[:/]")
        if ($(column["error_occurred"]) != "") { printf "%5s %5s %s\n", name[3], name[5], $(column["error_message"]); next }
        printf "%5s %5s %9.2f %8.2f %8.2f %13d %12d %7d %8d %11d\n", name[3], (name[5] == 1 ? "540" : "1080"),
            $(column["window_ms"]), $(column["lists_ms"]), $(column["draw_ms"]), $(column["window_allocs"]),
            $(column["alloc_frames"]), $(column["glyphs"]), $(column["uploads"]), $(column["load_glyphs"])
    }'
