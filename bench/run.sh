#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench), generates the large books (build-bench/books)
# and prints every figure with its target and PASS or MISS. Works from any folder.
# RUNS (default 21) and LEDGER_RUNS (default 5) set how many timed runs the whole-process
# figures take their median from. OLD, the build folder of an older commit's tilivakka (built
# in Release, e.g. with this script), adds each report's time per page against that program. Exits 0 when every figure was measured, whether or not it met
# its target.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
books="$build/books"
runs="${RUNS:-21}"
ledger_runs="${LEDGER_RUNS:-5}"
old="${OLD:-}"

source "$root/scripts/packages.sh"
"$root/scripts/install-deps.sh" "${build_packages[@]}" libbenchmark-dev ledger poppler-utils

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILIVAKKA_TESTS=OFF \
  -DTILIVAKKA_BENCH=ON -DTILIVAKKA_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tilivakka tilivakka_pdf tilivakka_hello \
  tilivakka_generate_books \
  tilivakka_book_benchmark tilivakka_measure_process tilivakka_receipt_benchmark \
  tilivakka_views_benchmark tilivakka_year_end_benchmark tilivakka_statements_benchmark \
  tilivakka_companion_benchmark tilivakka_undo_benchmark tilivakka_budget_benchmark \
  tilivakka_documents_benchmark

echo "== Books"
"$build/bench/tilivakka_generate_books" "$books"

echo
echo "== In-process benchmarks (median of 5 repetitions)"
missed=0
"$build/bench/tilivakka_book_benchmark" --benchmark_repetitions=5 "$books" | tee "$build/bench.out" \
  || true
in_process=$(grep -cE ' (PASS|MISS)$' "$build/bench.out" || true)
targets=3
if [ "$in_process" -ne 3 ]; then
  echo "run.sh: the in-process benchmarks did not give their three ratios" >&2
  exit 1
fi
missed=$(grep -c ' MISS$' "$build/bench.out" || true)

# Prints "<median seconds> <peak RSS in KiB>" of a command run $1 times.
measure() {
  local times="$1"
  shift
  "$build/bench/tilivakka_measure_process" "$times" "$@" |
    awk '/^median_seconds/ { s = $2 } /^max_rss_kib/ { k = $2 } END { print s, k }'
}

# ratio LABEL VALUE BOUND TARGET: prints the figure line and counts a miss.
ratio() {
  local line
  line=$(awk -v label="$1" -v value="$2" -v bound="$3" -v target="$4" 'BEGIN {
    pass = (bound == "at-least") ? value >= target : value < target
    printf "%-40s %8.2f   target %-7s %-6g %s\n", label, value, \
      (bound == "at-least") ? "at least" : "below", target, pass ? "PASS" : "MISS"
  }')
  echo "$line"
  targets=$((targets + 1))
  case "$line" in *MISS) missed=$((missed + 1)) ;; esac
}

echo
echo "== Whole process (median of $runs runs; ledger $ledger_runs runs)"
read -r check_seconds check_kib < <(measure "$runs" "$build/tilivakka" --check "$books/max.tvk")
read -r _ empty_kib < <(measure "$runs" "$build/tilivakka" --check "$books/empty.tvk")
ledger_program=$(command -v ledger)
# --args-only: no init file or environment variable of this machine changes ledger's work.
read -r ledger_seconds _ < <(measure "$ledger_runs" "$ledger_program" --args-only \
  -f "$books/max.ledger" bal)
book_bytes=$(stat -c %s "$books/max.tvk")
if [ -z "$check_seconds" ] || [ -z "$empty_kib" ] || [ -z "$ledger_seconds" ]; then
  echo "run.sh: a whole-process run failed" >&2
  exit 1
fi

awk -v t="$check_seconds" -v l="$ledger_seconds" -v m="$check_kib" -v e="$empty_kib" \
  -v b="$book_bytes" 'BEGIN {
  printf "tilivakka --check max.tvk: %.1f ms, peak RSS %d KiB (empty book: %d KiB)\n", t * 1000, m, e
  printf "ledger -f max.ledger bal:  %.1f ms\n", l * 1000
  printf "max.tvk: %d bytes; extra memory for it: %d KiB\n", b, m - e
}'
ratio "ledger time / tilivakka time" \
  "$(awk -v t="$check_seconds" -v l="$ledger_seconds" 'BEGIN { print l / t }')" at-least 20
ratio "(RSS(max) - RSS(empty)) / size(max.tvk)" \
  "$(awk -v m="$check_kib" -v e="$empty_kib" -v b="$book_bytes" 'BEGIN { print (m - e) * 1024 / b }')" \
  below 4

# Prints one "<median seconds> <peak RSS in KiB>" line per command, the commands given after
# the number of runs and separated by --, run in turn so that the machine's load weighs on all
# of them alike.
interleaved() {
  "$build/bench/tilivakka_measure_process" "$@" | awk '{ print $2, $4 }'
}

echo
echo "== Start-up and --check against the floor (median of $runs interleaved runs)"
wc_program=$(command -v wc)
mapfile -t floor < <(interleaved "$runs" "$build/bench/tilivakka_hello" \
  -- "$build/tilivakka" --help -- "$build/tilivakka" --check "$books/empty.tvk" \
  -- "$build/tilivakka" --check "$books/max.tvk" -- "$wc_program" -l "$books/max.tvk")
if [ "${#floor[@]}" -ne 5 ]; then
  echo "run.sh: a start-up run failed" >&2
  exit 1
fi
hello_s=${floor[0]% *} help_s=${floor[1]% *} empty_s=${floor[2]% *} max_s=${floor[3]% *}
wc_s=${floor[4]% *}
awk -v h="$hello_s" -v p="$help_s" -v e="$empty_s" -v m="$max_s" -v w="$wc_s" 'BEGIN {
  printf "hello %.2f ms, --help %.2f ms, --check empty.tvk %.2f ms\n", h * 1000, p * 1000, e * 1000
  printf "--check max.tvk %.2f ms, wc -l max.tvk %.2f ms\n", m * 1000, w * 1000
}'
ratio "--help / hello" "$(awk -v a="$help_s" -v b="$hello_s" 'BEGIN { print a / b }')" below 1.5
ratio "--check empty / hello" "$(awk -v a="$empty_s" -v b="$hello_s" 'BEGIN { print a / b }')" \
  below 1.5
ratio "--check max / wc -l max" "$(awk -v a="$max_s" -v b="$wc_s" 'BEGIN { print a / b }')" \
  below 4

echo
echo "== The journal of the widest book beside that of the largest (median of 5 interleaved runs)"
mapfile -t journals < <(interleaved 5 "$build/tilivakka" --print paivakirja "$books/max.tvk" \
  --output "$build/journal-max.pdf" -- "$build/tilivakka" --print paivakirja "$books/wide.tvk" \
  --output "$build/journal-wide.pdf")
awk -v m="${journals[0]% *}" -v w="${journals[1]% *}" \
  'BEGIN { printf "--print paivakirja max.tvk %.1f ms, wide.tvk %.1f ms\n", m * 1000, w * 1000 }'
ratio "journal(wide) / journal(max)" \
  "$(awk -v m="${journals[0]% *}" -v w="${journals[1]% *}" 'BEGIN { print w / m }')" below 1.3

if [ -n "$old" ]; then
  echo
  echo "== Every report against $old/tilivakka (median of 5 interleaved runs each)"
  printf "%-30s %6s %12s %12s %10s %10s %8s\n" "report" "pages" "ms/page" "old ms/page" \
    "peak KiB" "old KiB" "old/new"
  for book in max wide; do
    for report in alkutase tilikartta paivakirja paakirja tuloslaskelma tase; do
      pdf="$build/$report-$book-now.pdf"
      mapfile -t pair < <(interleaved 5 "$build/tilivakka" --print "$report" "$books/$book.tvk" \
        --output "$pdf" -- "$old/tilivakka" --print "$report" "$books/$book.tvk" \
        --output "$build/$report-$book-old.pdf")
      pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
      awk -v name="$report $book.tvk" -v p="${pages:-1}" -v n="${pair[0]}" -v o="${pair[1]}" 'BEGIN {
        split(n, a, " "); split(o, b, " ")
        printf "%-30s %6d %12.3f %12.3f %10d %10d %8.2f\n", name, p, a[1] * 1000 / p, \
          b[1] * 1000 / p, a[2], b[2], b[1] / a[1]
      }'
    done
  done
fi

echo
echo "== Printing to PDF (median of 5 runs each)"
printf "%-34s %10s %8s %12s %14s\n" "run" "ms" "pages" "PDF bytes" "peak RSS KiB"
for run in "paivakirja max" "paakirja max" "paakirja wide" "tilikartta max" "tilikartta wide"; do
  set -- $run
  pdf="$build/$1-$2.pdf"
  read -r print_seconds print_kib < <(measure 5 "$build/tilivakka" --print "$1" "$books/$2.tvk" \
    --output "$pdf")
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  awk -v name="--print $1 $2.tvk" -v s="$print_seconds" -v p="${pages:-?}" \
    -v b="$(stat -c %s "$pdf")" -v k="$print_kib" \
    'BEGIN { printf "%-34s %10.1f %8s %12d %14d\n", name, s * 1000, p, b, k }'
done

echo
echo "== Memory in the page count: --print paivakirja of books of growing size (median of 5 runs)"
# Each book's own memory (its file mapped, its records) grows with it too, so the journal's
# figure is its peak above the chart's of the same book, a report of a few pages.
printf "%-16s %6s %12s %14s %14s %14s %12s\n" "book" "pages" "PDF bytes" "journal KiB" \
  "to stdout KiB" "chart KiB" "above chart"
first_pages="" first_above="" last_pages="" last_above=""
for book in max-1024 max-4096 max-16384 max; do
  pdf="$build/journal-$book.pdf"
  read -r _ journal_kib < <(measure 5 "$build/tilivakka" --print paivakirja "$books/$book.tvk" \
    --output "$pdf")
  # Standard output is /dev/null here: written at its place once whole, as a pipe would be.
  read -r _ stdout_kib < <(measure 5 "$build/tilivakka" --print paivakirja "$books/$book.tvk" \
    --output -)
  read -r _ chart_kib < <(measure 5 "$build/tilivakka" --print tilikartta "$books/$book.tvk" \
    --output "$build/chart-$book.pdf")
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  above=$((journal_kib - chart_kib))
  printf "%-16s %6s %12d %14d %14d %14d %12d\n" "$book.tvk" "${pages:-?}" "$(stat -c %s "$pdf")" \
    "$journal_kib" "$stdout_kib" "$chart_kib" "$above"
  if [ -n "$old" ]; then
    read -r _ old_kib < <(measure 5 "$old/tilivakka" --print paivakirja "$books/$book.tvk" \
      --output "$build/journal-$book-old.pdf")
    read -r _ old_chart_kib < <(measure 5 "$old/tilivakka" --print tilikartta "$books/$book.tvk" \
      --output "$build/chart-$book-old.pdf")
    printf "%-16s %6s %12s %14d %14s %14d %12d\n" "  old" "" "" "$old_kib" "" "$old_chart_kib" \
      $((old_kib - old_chart_kib))
  fi
  [ -z "$first_pages" ] && first_pages="${pages:-1}" && first_above="$above"
  last_pages="${pages:-1}" last_above="$above"
done
ratio "journal KiB above the chart, per page" \
  "$(awk -v a="$first_above" -v b="$last_above" -v p="$first_pages" -v q="$last_pages" \
    'BEGIN { print (b - a) / (q - p) }')" below 0.25

echo
echo "== Exporting to CSV beside printing the same report (median of 5 runs each)"
printf "%-34s %10s %8s %12s %14s\n" "run" "ms" "rows" "bytes" "peak RSS KiB"
for run in "export paakirja max csv" "print paakirja max pdf" "export kuitit max csv"; do
  set -- $run
  out="$build/$1-$2-$3.$4"
  read -r run_seconds run_kib < <(measure 5 "$build/tilivakka" "--$1" "$2" "$books/$3.tvk" \
    --output "$out")
  if [ "$4" = csv ]; then rows=$(($(wc -l <"$out") - 1)); else
    rows=$(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ { print $2 " pp" }'); fi
  awk -v name="--$1 $2 $3.tvk" -v s="$run_seconds" -v r="${rows:-?}" -v b="$(stat -c %s "$out")" \
    -v k="$run_kib" 'BEGIN { printf "%-34s %10.1f %8s %12d %14d\n", name, s * 1000, r, b, k }'
done

echo
echo "== All reports in one PDF beside the six separate runs, max.tvk (median of 5 runs each)"
printf "%-34s %10s %8s %12s %14s\n" "run" "ms" "pages" "PDF bytes" "peak RSS KiB"
separate_ms=0
separate_pages=0
separate_bytes=0
for report in alkutase tilikartta paivakirja paakirja tuloslaskelma tase kaikki; do
  pdf="$build/$report-max.pdf"
  read -r print_seconds print_kib < <(measure 5 "$build/tilivakka" --print "$report" \
    "$books/max.tvk" --output "$pdf")
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  bytes=$(stat -c %s "$pdf")
  awk -v name="--print $report max.tvk" -v s="$print_seconds" -v p="${pages:-?}" -v b="$bytes" \
    -v k="$print_kib" 'BEGIN { printf "%-34s %10.1f %8s %12d %14d\n", name, s * 1000, p, b, k }'
  if [ "$report" != kaikki ]; then
    separate_ms=$(awk -v t="$separate_ms" -v s="$print_seconds" 'BEGIN { print t + s * 1000 }')
    separate_pages=$((separate_pages + ${pages:-0}))
    separate_bytes=$((separate_bytes + bytes))
  fi
done
awk -v t="$separate_ms" -v p="$separate_pages" -v b="$separate_bytes" \
  'BEGIN { printf "%-34s %10.1f %8d %12d\n", "the six separate runs together", t, p, b }'

echo
echo "== Receipts: renumbering 32767 receipts against a bubble sort, entering one more"
"$build/bench/tilivakka_receipt_benchmark" | tee "$build/receipts.out"
awk '/^renumber\/random/ { r = $2 } /^bubbleSort\/random/ { br = $2 }
     /^renumber\/reverse/ { v = $2 } /^bubbleSort\/reverse/ { bv = $2 }
     END { printf "bubble sort / renumbering: random order %.0f, reverse order %.0f\n", br / r, bv / v }' \
  "$build/receipts.out"
# What the user waits for after a stored change in the widest book: the change and the copy of
# the book handed to the recovery writer.
ratio "recovery copy of wide handed over (ms)" \
  "$(awk '/^recoveryCopyOfWide\/handedOver/ { print $2 }' "$build/receipts.out")" below 3

echo
echo "== Undo: Kumoa on max and wide with 100 steps kept, and a stored receipt as a step"
"$build/bench/tilivakka_undo_benchmark" | tee "$build/undo.out"
ratio "undo step of wide (ms)" "$(awk '/^undoStep\/wide/ { print $2 }' "$build/undo.out")" below 10

echo
echo "== Views: each window's own work on max and wide, without drawing"
"$build/bench/tilivakka_views_benchmark" | tee "$build/views.out"
# Every view figure is in milliseconds; the slowest must stay below 50.
ratio "slowest view work (ms)" \
  "$(awk '$2 ~ /^[0-9.]+$/ && $3 == "ms" { if ($2 > m) m = $2 } END { print m + 0 }' \
    "$build/views.out")" below 50

echo
echo "== The next period from max and wide, and the bytes of its file"
"$build/bench/tilivakka_year_end_benchmark"

echo
echo "== Association statements: the lines of both on max and wide, each beside itself"
"$build/bench/tilivakka_statements_benchmark" | tee "$build/statements.out"
# In milliseconds; the slowest must stay below 50, as a view's work must.
ratio "slowest association statement lines (ms)" \
  "$(awk '$2 ~ /^[0-9.]+$/ && $3 == "ms" { if ($2 > m) m = $2 } END { print m + 0 }' \
    "$build/statements.out")" below 50

echo
echo "== The budget table: its refresh after a typed amount on max and wide, without drawing"
"$build/bench/tilivakka_budget_benchmark" | tee "$build/budget.out"
ratio "budget refresh of wide (ms)" "$(awk '/^typedAmount\/wide/ { print $2 }' "$build/budget.out")" \
  below 20

echo
echo "== The save of max with its companion and a change log of 1000 lines, beside the save alone"
"$build/bench/tilivakka_companion_benchmark" "$build/saves" | tee "$build/companion.out"
ratio "save with companion / save" \
  "$(awk '$1 == "save" && $3 == "companion" { print $6 }' "$build/companion.out")" below 1.5

echo
echo "== The receipt list of max with 32767 documents, and attaching a 20 MB PDF"
"$build/bench/tilivakka_documents_benchmark" "$build/documents" | tee "$build/documents.out"
ratio "receipt list with documents / without" \
  "$(awk '$1 == "ratio" && $2 == "with" { print $5 }' "$build/documents.out")" below 1.2
ratio "attach of a 20 MB PDF, own work (s)" \
  "$(awk '/^attach of a 20 MB PDF/ { print $7 }' "$build/documents.out")" below 0.3

echo
if [ "$missed" -eq 0 ]; then
  echo "run.sh: every target met"
else
  echo "run.sh: $missed of $targets targets missed"
fi
