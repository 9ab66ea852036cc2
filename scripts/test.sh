#!/usr/bin/env bash
# Sets up the machine and checks that the floors' includes run one way; builds
# the optimised program, its tools and the benchmarks and runs the benchmarks
# once; runs the tests that start threads under ThreadSanitizer; builds every
# test and runs them under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Each variant is built once, whole floors at a time (unity builds with
# precompiled headers), and no variant builds what another already serves: the
# tests run in the sanitizer build only.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/check-floors.sh

jobs=$(nproc)
linker=()
command -v ld.lld >/dev/null && linker=(-fuse-ld=lld)
common=(-DKESTO_WERROR=ON -DKESTO_UNITY_BUILD=ON -DCMAKE_EXE_LINKER_FLAGS="${linker[*]}")
# Line tables are all a sanitizer's report needs, and they cost far less to
# write and link than full debug information.
sanitized=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

# The optimised program, tools and benchmarks; a short run keeps the
# benchmarks working and measures nothing.
./scripts/build.sh build/ci -DCMAKE_BUILD_TYPE=Release "${common[@]}" -DKESTO_BUILD_TESTS=OFF
build/ci/bench/kesto_bench --benchmark_min_time=0.001 >/dev/null

# Only the thread tests (and what they link) are built in this variant.
./scripts/build.sh build/ci-tsan --target kesto_thread_tests -- -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${common[@]}" "${sanitized[@]}" -DKESTO_SANITIZE_THREAD=ON -DKESTO_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/ci-tsan -j "$jobs" --output-on-failure

# Every test case starts a program of its own: linked at a fixed address, the
# loader has no relocations to apply, which are most of its start-up.
./scripts/build.sh build/ci-asan -DCMAKE_BUILD_TYPE=Debug "${common[@]}" "${sanitized[@]}" \
  -DCMAKE_EXE_LINKER_FLAGS="${linker[*]} -no-pie" -DKESTO_SANITIZE=ON -DKESTO_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/ci-asan -j "$jobs" --output-on-failure
