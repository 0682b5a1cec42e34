#!/usr/bin/env bash
# The code rules that check themselves, from the repository root: clang-format (.clang-format) on every
# C++ file, the standard-library algorithms the browser build's libc++ lacks, the layer order of the
# includes (tools/check_includes.py), and clang-tidy (.clang-tidy) on every translation unit of the
# default preset. Each finding is printed as file:line: what; any finding fails the run.
#   tools/lint.sh [-j JOBS]    (clang-tidy in parallel, all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
while [[ $# -gt 0 ]]; do
  case "$1" in
    -j)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || { echo "tools/lint.sh: -j needs a number of jobs" >&2; exit 2; }
      jobs=$2
      shift 2
      ;;
    *)
      echo "usage: tools/lint.sh [-j JOBS]" >&2
      exit 2
      ;;
  esac
done

for tool in clang-format clang-tidy git cmake python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "tools/lint.sh: $tool is missing; tools/setup.sh --ci installs it" >&2
    exit 2
  fi
done

mapfile -t sources < <(git ls-files -- engine korvel game sheetloom platform app tests bench fuzz |
  grep -E '\.(cpp|h)$')
failed=0

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "clang-format: ${#sources[@]} files"
# clang-format names the first differing line of each file; --Werror makes a difference a failure.
if ! printf '%s\0' "${sources[@]}" |
  xargs -0 -P "$jobs" -n 20 clang-format --dry-run --Werror >"$logs/format" 2>&1; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$logs/format" | sort -u
  echo "clang-format: the files above differ from .clang-format (clang-format -i FILE mends them)"
  failed=1
fi

# Emscripten's libc++ has the range concepts, access and iterator helpers, but none of the range
# algorithms (std::ranges::find, sort, any_of, distance, ...) nor std::views: code the browser build
# compiles uses the classic <algorithm> forms instead.
web_ranges='begin|end|cbegin|cend|data|size|ssize|empty|advance|next|prev|iter_move|iter_swap|swap|subrange|ref_view|transform_view|drop_view|common_view|empty_view|dangling|equal_to|not_equal_to|less|less_equal|greater|greater_equal|range|borrowed_range|sized_range|view|input_range|output_range|forward_range|bidirectional_range|random_access_range|contiguous_range|common_range|viewable_range|iterator_t|sentinel_t|range_difference_t|range_size_t|range_value_t|range_reference_t|range_rvalue_reference_t|borrowed_iterator_t|borrowed_subrange_t|enable_borrowed_range|enable_view|view_base|view_interface|disable_sized_range'
mapfile -t web_sources < <(printf '%s\n' "${sources[@]}" | grep -E '^(engine|korvel|game|app|platform/web)/')
echo "browser build's libc++: ${#web_sources[@]} files"
if grep -noHE "std::(ranges::)?views::[a-z_]+|std::ranges::[a-z_]+" "${web_sources[@]}" |
  grep -vE ":std::ranges::($web_ranges)$"; then
  echo "browser build's libc++: the lines above use range algorithms or views it lacks (use <algorithm>)"
  failed=1
fi

# The layer order of the includes (also a test of the suite): the quickest to fail, before clang-tidy.
if ! python3 tools/check_includes.py; then
  failed=1
fi

# clang-tidy reads the default preset's compile commands; configuring brings them up to date with the
# files of the tree.
cmake --preset default >/dev/null
# Units whose text, headers and flags have not changed since a clean run are not analysed again.
if ! python3 tools/run_tidy.py build/default "$jobs"; then
  failed=1
fi
if [[ $failed -ne 0 ]]; then
  echo "tools/lint.sh: findings above"
  exit 1
fi
echo "tools/lint.sh: clean"
