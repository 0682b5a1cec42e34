#!/bin/bash
# The first appearance of the result windows on each shipped level at both screen sizes, as a table
# (bench/each_level.sh runs the cases).
#   bench/window_frames.sh [CORE...]   (default core 3; several cores run that many cases at once)
#   LAMPLIGHT_BENCH=path/to/lamplight_bench overrides build/default/bench/lamplight_bench
set -eu
"$(dirname "$0")/each_level.sh" WindowFrames "$@" | awk -F, '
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
