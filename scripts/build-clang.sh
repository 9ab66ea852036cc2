#!/usr/bin/env bash
# Builds everything with clang, as CI builds its variants (whole floors at a
# time, warnings as errors), and runs every test there, so that the project
# keeps building with both compilers.
#   scripts/build-clang.sh [cmake options...]   (build folder: build/clang)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "build-clang: clang++ is missing (Debian package clang)" >&2
  exit 1
fi
linker=()
command -v ld.lld >/dev/null && linker=(-fuse-ld=lld)
./scripts/build.sh build/clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DKESTO_WERROR=ON -DKESTO_UNITY_BUILD=ON -DCMAKE_EXE_LINKER_FLAGS="${linker[*]}" "$@"
ctest --test-dir build/clang -j "$(nproc)" --output-on-failure
