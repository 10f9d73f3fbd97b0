#!/bin/sh
# The lines a change brings in follow the tree's style (.clang-format): on a
# branch, those it changed since it left main; on main itself, those its last
# commit changed (for a merge, all that the merge brought in). Renamed files
# count only for the lines that changed in them. With --fix the lines are
# formatted in place instead.
#   tests/check_format.sh SOURCE_DIR [--fix]
set -eu
cd "$1"
fix=${2:-}
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: nothing checked"
  exit 0
fi
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "not a git checkout: nothing checked"
  exit 0
fi
head=$(git rev-parse HEAD)
main=$(git rev-parse -q --verify main || true)
base=
if [ -n "$main" ] && [ "$main" != "$head" ]; then
  base=$(git merge-base HEAD main || true)
  if [ "$base" = "$head" ]; then
    echo "this commit is on main already: nothing checked"
    exit 0
  fi
fi
if [ -z "$base" ] && ! base=$(git rev-parse -q --verify 'HEAD^1'); then
  echo "no commit before this one: nothing checked"
  exit 0
fi
ranges=$(mktemp)
trap 'rm -f "$ranges"' EXIT
# One line per changed range: the file, its first and last line.
git diff -M -U0 --no-color --no-ext-diff --diff-filter=AMR "$base" -- '*.cpp' '*.h' | awk '
  /^\+\+\+ / { file = substr($2, 3); next }
  /^@@ / {
    split($3, new, ",")
    start = substr(new[1], 2) + 0
    count = (2 in new) ? new[2] + 0 : 1
    if (count > 0) print file, start, start + count - 1
  }' >"$ranges"
status=0
for file in $(cut -d' ' -f1 "$ranges" | sort -u); do
  [ -f "$file" ] || continue
  lines=$(awk -v f="$file" '$1 == f { printf " --lines=%d:%d", $2, $3 }' "$ranges")
  if [ "$fix" = --fix ]; then
    # shellcheck disable=SC2086
    clang-format -i --style=file $lines "$file"
  elif ! clang-format --style=file $lines "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
    status=1
  fi
done
if [ "$status" != 0 ]; then
  echo "Changed lines differ from .clang-format above; tests/check_format.sh . --fix formats them."
fi
exit "$status"
