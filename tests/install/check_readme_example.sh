#!/usr/bin/env bash
# The README shows the host example's code: one of its ```cpp blocks equals
# examples/host_example.cpp line for line.
set -euo pipefail
src=$1
example="$src/examples/host_example.cpp"
blocks=$(mktemp -d)
trap 'rm -rf "$blocks"' EXIT
awk -v dir="$blocks" '
  /^```cpp$/ { n++; out = dir "/" n ".cpp"; inside = 1; next }
  /^```$/ && inside { inside = 0; close(out); next }
  inside { print > out }' "$src/README.md"
for block in "$blocks"/*.cpp; do
  [ -e "$block" ] || break
  cmp -s "$block" "$example" && exit 0
done
echo "README.md has no cpp block equal to examples/host_example.cpp; copy the file into it"
exit 1
