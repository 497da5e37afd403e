#!/usr/bin/env bash
# Program texts are Windows-1252: a literal with letters beyond ASCII must be written "..."_w,
# or the bytes of its UTF-8 reach the book and the boxes. Console texts are UTF-8 on purpose.
set -euo pipefail
cd "$1"
hits=$(grep -rnP '"(?:[^"\\]|\\.)*[^\x00-\x7F](?:[^"\\]|\\.)*"(?!_w)' src \
  --include='*.cpp' --include='*.h' |
  grep -vP '^[^:]+:\d+:\s*//' |
  grep -vE '^src/(app/command_line\.cpp|platform/qt/)' || true)
if [ -n "$hits" ]; then
  echo "Literals with letters beyond ASCII and without _w:"
  echo "$hits"
  exit 1
fi
