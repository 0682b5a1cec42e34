#!/bin/bash
# The every-frame benchmark for each shipped level at both screen sizes, as a table (bench/each_level.sh
# runs the cases).
#   bench/every_frame.sh [CORE...]   (default core 3; several cores run that many cases at once)
#   LAMPLIGHT_BENCH=path/to/lamplight_bench overrides build/default/bench/lamplight_bench
set -eu
# The columns by name: one line a case, level by level, the smaller screen first.
"$(dirname "$0")/each_level.sh" EveryFrame "$@" | awk -F, '
    /^name/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i }; next }
    !header++ {
        printf "%5s %5s %8s %8s %8s %8s %8s %9s %8s %8s %7s %8s %8s %6s\n", "level", "size", "sim_ms", "start_ms",
            "lists_ms", "draw_ms", "pict_ms", "load_all", "start_al", "sim_al1", "frames1", "sim_al2", "pict_al/f", "tris"
    }
    {
        split($1, name, "[:/]")
        if ($(column["error_occurred"]) != "") { printf "%5s %5s %s\n", name[3], name[5], $(column["error_message"]); next }
        printf "%5s %5s %8.3f %8.3f %8.2f %8.2f %8.2f %9d %8d %8d %7d %8d %8.0f %6d\n", name[3], (name[5] == 1 ? "540" : "1080"),
            $(column["sim_ms"]), $(column["start_sim_ms"]), $(column["lists_ms"]), $(column["draw_ms"]),
            $(column["picture_ms"]), $(column["load_allocs"]), $(column["start_allocs"]), $(column["sim_allocs1"]),
            $(column["sim_alloc_frames1"]), $(column["sim_allocs2"]), $(column["picture_allocs_per_frame"]), $(column["scene_tris"])
    }'
