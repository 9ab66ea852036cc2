#!/usr/bin/env bash
# Sets up the machine, builds the engine and runs the demo game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DKESTO_UNITY_BUILD=ON -DKESTO_BUILD_TESTS=OFF -DKESTO_BUILD_BENCH=OFF
cd build/release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ./kesto
else
  echo "run-demo: no display here; running the program headless for 120 frames"
  COMPAT_HOST=null COMPAT_QUIT_AFTER_FRAMES=120 ./kesto
fi
