#!/usr/bin/env bash
# Manual configuration: the suite under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build-tsan -DVX_SANITIZE=thread -DVX_BENCH=OFF
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j"$(nproc)" -E '^e2e\.')
