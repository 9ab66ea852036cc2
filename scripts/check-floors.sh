#!/usr/bin/env bash
# Checks that the engine's includes run one way: no file includes a header of
# a floor above its own; the compat layer's headers are included only under
# platform/, app/ and by core's source files; and no file above the platform
# services includes a platform header that brings the compat layer with it.
# Prints every include that breaks a rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

files=$(git ls-files -- platform core script scene actions state games particles screen_items app | grep -E '\.(h|cpp)$')

# The platform headers that include the compat layer themselves.
leaking=$(grep -l '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/compat/' $(echo "$files" | grep '^platform/.*\.h$' | grep -v '^platform/compat/') |
          tr '\n' ' ' || true)

echo "$files" | xargs awk -v leaking="$leaking" '
  BEGIN {
    n = split(leaking, list, " ")
    for (i = 1; i <= n; i++) bringsCompat[list[i]] = 1
  }
  # The floor of a path, lowest first; -1 outside the engine.
  function floor_of(path) {
    if (path ~ /^platform\/compat\//) return 0
    if (path ~ /^core\//) return 1
    if (path ~ /^platform\//) return 2
    if (path ~ /^script\//) return 3
    if (path ~ /^scene\//) return 4
    if (path ~ /^(actions|state|games|particles|screen_items)\//) return 5
    if (path ~ /^app\//) return 6
    return -1
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target)
    sub(/".*$/, "", target)
    from = floor_of(FILENAME)
    to = floor_of(target)
    if (to > from) {
      print FILENAME ": includes " target ", a floor above its own"
      found = 1
    }
    if (to == 0 && from != 0 && from != 2 && from != 6 && !(from == 1 && FILENAME ~ /\.cpp$/)) {
      print FILENAME ": includes " target ", which only platform/, app/ and the sources of core may"
      found = 1
    }
    if ((target in bringsCompat) && from != 2 && from != 6) {
      print FILENAME ": includes " target ", which brings the compat layer above the platform"
      found = 1
    }
  }
  END {
    if (found) exit 1
    print "floors: every include runs downward"
  }'
