#!/bin/bash
# Runs one benchmark for each shipped level at both screen sizes, each case in a process of its own
# (a first play, a window's first appearance, is only a first in a fresh process), on one core each,
# and prints the cases' CSV lines, level by level, the smaller screen first.
#   bench/each_level.sh BENCHMARK [CORE...]   (default core 3; several cores run that many cases at once)
#   LAMPLIGHT_BENCH=path/to/lamplight_bench overrides build/default/bench/lamplight_bench
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${LAMPLIGHT_BENCH:-$root/build/default/bench/lamplight_bench}
name=$1
shift
cores=("${@:-3}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # LEVEL SCALE CORE
    taskset -c "$3" "$bench" --benchmark_filter="^$name/level:$1/scale:$2/" --benchmark_format=csv \
        2>/dev/null | grep -E "^(name|\"$name)" >"$work/$(printf %02d "$1")-$2.csv"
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
cat "$work"/*-1.csv "$work"/*-2.csv
