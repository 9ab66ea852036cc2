#!/usr/bin/env bash
# Sets up the machine, builds every test, and runs them: once in the optimised
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer; the
# tests that start threads run once more under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
./scripts/build.sh build/ci -DCMAKE_BUILD_TYPE=Release -DKESTO_WERROR=ON
ctest --test-dir build/ci -j "$jobs" --output-on-failure

./scripts/build.sh build/ci-asan -DCMAKE_BUILD_TYPE=Debug -DKESTO_WERROR=ON -DKESTO_SANITIZE=ON -DKESTO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/ci-asan -j "$jobs" --output-on-failure

# Only the thread tests (and what they link) are built in this variant.
./scripts/build.sh build/ci-tsan --target kesto_thread_tests -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTO_WERROR=ON \
  -DKESTO_SANITIZE_THREAD=ON -DKESTO_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/ci-tsan -j "$jobs" --output-on-failure
