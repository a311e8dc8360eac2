#!/usr/bin/env bash
# Checks that the include direction of the source folders runs one way: a folder may
# include its own headers, headers of folders on its own level and headers of the levels
# below it, never a header of a level above. Prints every offending include as
# file:line and exits non-zero when there is one.
#
# Levels, top to bottom (a lower number is higher):
#   0 examples
#   1 api
#   2 view interaction
#   3 dimension text fonts hatch
#   4 entities
#   5 core
#   6 platform/gx platform/image
#   7 platform/win
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

level_of() {
  case "$1" in
  examples) echo 0 ;;
  api) echo 1 ;;
  view | interaction) echo 2 ;;
  dimension | text | fonts | hatch) echo 3 ;;
  entities) echo 4 ;;
  core) echo 5 ;;
  platform/gx | platform/image) echo 6 ;;
  platform/win) echo 7 ;;
  *) echo "" ;;
  esac
}

# The folder a path inside the tree belongs to: platform/<x> or its first component.
folder_of() {
  case "$1" in
  platform/*)
    local rest=${1#platform/}
    echo "platform/${rest%%/*}"
    ;;
  *) echo "${1%%/*}" ;;
  esac
}

folders="examples api dimension text fonts hatch view interaction entities core
platform/gx platform/image platform/win"
bad=0
for folder in $folders; do
  [ -d "$folder" ] || continue
  own=$(level_of "$folder")
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"${rest#*:}")
    case "$target" in
    */*) ;;
    *) continue ;; # a header of the same folder, or a system header
    esac
    tfolder=$(folder_of "$target")
    tlevel=$(level_of "$tfolder")
    [ -n "$tlevel" ] || continue # not one of the tree's folders
    if [ "$tlevel" -lt "$own" ]; then
      echo "$file:$line: $folder includes $target from $tfolder, a higher layer"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' "$folder" || true)
done

# Private headers (*_p.h) belong to the sources of their library; a public header
# that includes one would hand it to every host.
while IFS= read -r hit; do
  file=${hit%%:*}
  case "$file" in
  *_p.h) continue ;;
  esac
  rest=${hit#*:}
  line=${rest%%:*}
  echo "$file:$line: public header includes a private header: ${rest#*:}"
  bad=1
done < <(for folder in $folders; do
  [ -d "$folder" ] && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*_p\.h[>"]' \
    --include='*.h' --include='*.hpp' "$folder"
done || true)

if [ "$bad" -ne 0 ]; then
  echo "include direction check failed" >&2
  exit 1
fi
echo "include direction check passed"
