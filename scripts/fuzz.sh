#!/usr/bin/env bash
# Fuzzes the book file reader for a bounded time: scripts/fuzz.sh [SECONDS] (default 60), then
# the reader's fast path against its reading number by number, and the bank statements' readers,
# each for a quarter of that time.
# Runs on copies of the seed corpus in build-fuzz, so the repository's corpus stays as it is.
# Exits non-zero when a fuzzer finds a crash and names the file that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

build="build-fuzz"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTILIVAKKA_FUZZ=ON -DTILIVAKKA_TESTS=OFF \
  -DTILIVAKKA_BENCH=OFF >/dev/null
cmake --build "$build" --target read_book_file_fuzzer book_readers_differential_fuzzer \
  read_statement_fuzzer -j 4

# fuzz TARGET SECONDS [CORPUS [DICTIONARY]]: one bounded run of a target on its own copy of a
# seed corpus (the book reader's by default).
fuzz() {
  local target="$1" time="$2" seeds="${3:-read_book_file}" dictionary="${4:-fuzz/read_book_file.dict}"
  local work="$PWD/$build/fuzz-run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "fuzz/corpus/$seeds"/* "$work/corpus/"

  local status=0
  "$build/fuzz/$target" "$work/corpus" \
    ${dictionary:+-dict="$dictionary"} \
    -max_total_time="$time" -max_len=4096 -timeout=10 \
    -fork=2 -artifact_prefix="$work/artifacts/" -print_funcs=0 -print_final_stats=1 || status=$?

  shopt -s nullglob
  local found=("$work"/artifacts/*)
  if [ "$status" -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
    echo "fuzz.sh: $target failed (exit status $status); reproduce with" >&2
    for reproducer in "${found[@]}"; do
      echo "  $PWD/$build/fuzz/$target $reproducer" >&2
    done
    exit 1
  fi
  echo "fuzz.sh: $target found no crash in $time s; the corpus grew to" \
    "$(find "$work/corpus" -type f | wc -l) files"
}

fuzz read_book_file_fuzzer "$seconds"
quarter=$((seconds / 4))
fuzz book_readers_differential_fuzzer "$((quarter > 0 ? quarter : 1))"
# The bank statements' readers, camt.053 and CSV, for another quarter.
fuzz read_statement_fuzzer "$((quarter > 0 ? quarter : 1))" read_statement ""
