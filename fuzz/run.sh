#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from its committed seed corpus, under the address,
# undefined-behaviour and leak sanitizers. Fails on a crash, an input that takes over 1 s, or a leak;
# the input that did it is saved under build/fuzz/findings/<target>/ (copy it to
# fuzz/regressions/<target>/ with the fix, so the test suite replays it from then on).
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]    default 25 s, every target
# Build first: cmake --preset fuzz && cmake --build --preset fuzz
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-25}"
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(save_snapshot game_record settings json_asset level_source replay command_line sheet_file cell_text)
fi
build=build/fuzz
failed=()
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
  fuzzer="$build/fuzz/fuzz_$target"
  if [[ ! -x "$fuzzer" ]]; then
    echo "fuzz: $fuzzer is not built (cmake --preset fuzz && cmake --build --preset fuzz)"
    exit 2
  fi
  findings="$build/findings/$target"
  work="$build/corpus/$target"  # the corpus grows here; the committed seeds stay as they are
  mkdir -p "$findings" "$work"
  log="$build/findings/$target.log"
  "$fuzzer" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=65536 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  runs=$(grep -o "stat::number_of_executed_units: *[0-9]*" "$log" | tail -1 | grep -o "[0-9]*$" || true)
  if [[ $status -ne 0 ]]; then
    echo "fuzz: $target FAILED after ${runs:-?} runs (status $status); the input is in $findings/"
    grep -E 'ERROR|SUMMARY|fuzz property|Test unit written' "$log" | head -20
    failed+=("$target")
  else
    echo "fuzz: $target: ${runs:-?} runs in $seconds s, no crash, hang or leak"
  fi
done
if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
