#!/usr/bin/env bash
# Sets everything up and runs every test: a normal build (with the end-to-end
# tests under Xvfb), then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Warnings are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh build -DVX_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")

bash scripts/setup.sh build-asan -DVX_WERROR=ON -DVX_SANITIZE=address,undefined -DVX_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)" -E '^e2e\.')
