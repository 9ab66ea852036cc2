#!/usr/bin/env bash
# Sets up the machine, builds the engine and runs the demo game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DKESTO_BUILD_TESTS=OFF -DKESTO_BUILD_BENCH=OFF
cd build/release
./kesto
echo "kesto: the engine started, ran 120 frames headless (no window yet), exited and shut down cleanly."
