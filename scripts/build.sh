#!/usr/bin/env bash
# Configures and builds one variant of the project.
#   scripts/build.sh DIR [cmake options...]
#   scripts/build.sh DIR --target TARGET -- [cmake options...]   (one target only)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
targets=()
if [ "${1:-}" = "--target" ]; then
  targets=(--target "$2")
  shift 2
  [ "${1:-}" = "--" ] && shift
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
