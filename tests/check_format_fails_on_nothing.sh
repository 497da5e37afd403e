#!/usr/bin/env bash
# The layout check fails when it finds no file to check (no git, no checkout), and without git
# still checks the files it finds.
set -euo pipefail
source_dir="$1"
command -v clang-format >/dev/null || { echo "clang-format is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_dir/scripts/check_format.sh" "$work/scripts/"
cp "$source_dir/.clang-format" "$work/"

# A PATH without git: the files are found by their folders.
bin="$work/bin"
mkdir "$bin"
for tool in bash find sort dirname clang-format cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done

if out=$(PATH="$bin" bash "$work/scripts/check_format.sh" 2>&1); then
  echo "FAILED: passed with no files to check: $out"
  exit 1
fi
grep -q "checked nothing" <<<"$out" || { echo "FAILED: no word of checking nothing: $out"; exit 1; }

mkdir "$work/src"
printf 'int main() {\n  return 0;\n}\n' >"$work/src/laid_out.cpp"
out=$(PATH="$bin" bash "$work/scripts/check_format.sh" 2>&1) ||
  { echo "FAILED: a laid-out file fails: $out"; exit 1; }
[ "$out" = "All 1 files formatted." ] || { echo "FAILED: $out"; exit 1; }

printf 'int main(){return 0;}\n' >"$work/src/not_laid_out.cpp"
if out=$(PATH="$bin" bash "$work/scripts/check_format.sh" 2>&1); then
  echo "FAILED: a file not laid out passes: $out"
  exit 1
fi
grep -q "src/not_laid_out.cpp" <<<"$out" || { echo "FAILED: the file is not named: $out"; exit 1; }
echo "The layout check fails on nothing and checks what it finds without git"
