#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the project is not as clang-format lays it out.
# With --fix, lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# The files git knows; without git (or outside a checkout) the same folders' files, so that the
# check never passes on no files at all.
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
else
  folders=()
  for folder in src tests bench fuzz; do [ -d "$folder" ] && folders+=("$folder"); done
  files=()
  [ ${#folders[@]} -eq 0 ] ||
    mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) |
      LC_ALL=C sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "No C++ files found to check: the layout check checked nothing." >&2
  exit 1
fi
command -v clang-format >/dev/null ||
  { echo "clang-format is missing (scripts/test.sh installs it)." >&2; exit 1; }
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted (run scripts/check_format.sh --fix):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "All ${#files[@]} files formatted."
