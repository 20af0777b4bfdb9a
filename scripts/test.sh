#!/usr/bin/env bash
# Sets everything up and runs every test. The unit and headless suites run
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer; the
# programs themselves (and the benchmarks, so they keep compiling) are built
# optimised, and the end-to-end tests run those real binaries under Xvfb.
# Warnings are errors in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/setup.sh build-asan -DVX_WERROR=ON -DVX_SANITIZE=address,undefined -DVX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" -E '^e2e\.')

bash scripts/setup.sh build -DVX_WERROR=ON --target vorbix intro vxm vorbix_icon vorbix_bench \
  close_window tone_program pitch_of_raw save_tune_after_note key_latency intro_frame_rate tracker_probe
(cd build && ctest --output-on-failure -R '^e2e\.')
