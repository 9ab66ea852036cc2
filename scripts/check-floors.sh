#!/usr/bin/env bash
# Checks that the engine's includes run one way: no file includes a header of
# a floor above its own, and the compat layer's headers are included only by
# the application and by the source files (not the headers) of core and the
# platform services. Prints every include
# that breaks a rule and exits with 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -- platform core script scene actions state games particles screen_items app |
  grep -E '\.(h|cpp)$' |
  xargs awk '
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
      # Headers of core and the platform services speak the engine types,
      # so that the compat layer reaches nothing above them.
      if (to == 0 && from != 0 && from != 6 && !((from == 1 || from == 2) && FILENAME ~ /\.cpp$/)) {
        print FILENAME ": includes " target ", which only the application and the sources of core and the platform may"
        found = 1
      }
    }
    END {
      if (found) exit 1
      print "floors: every include runs downward"
    }'
