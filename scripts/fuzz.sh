#!/usr/bin/env bash
# Fuzzes the book file reader for a bounded time: scripts/fuzz.sh [SECONDS] (default 60).
# Runs on a copy of the seed corpus in build-fuzz, so the repository's corpus stays as it is.
# Exits non-zero when the fuzzer finds a crash and names the file that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

build="build-fuzz"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTILIVAKKA_FUZZ=ON -DTILIVAKKA_TESTS=OFF \
  -DTILIVAKKA_BENCH=OFF >/dev/null
cmake --build "$build" --target read_book_file_fuzzer -j 4

work="$PWD/$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/read_book_file/* "$work/corpus/"

status=0
"$build/fuzz/read_book_file_fuzzer" "$work/corpus" \
  -dict=fuzz/read_book_file.dict \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -fork=2 -artifact_prefix="$work/artifacts/" -print_funcs=0 -print_final_stats=1 || status=$?

shopt -s nullglob
found=("$work"/artifacts/*)
if [ "$status" -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
  echo "fuzz.sh: the fuzzer failed (exit status $status); reproduce with" >&2
  for reproducer in "${found[@]}"; do
    echo "  $PWD/$build/fuzz/read_book_file_fuzzer $reproducer" >&2
  done
  exit 1
fi
echo "fuzz.sh: no crash in $seconds s; the corpus grew to $(find "$work/corpus" -type f | wc -l) files"
