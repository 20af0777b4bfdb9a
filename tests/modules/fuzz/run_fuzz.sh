#!/bin/bash
# Fuzzes the module reader with libFuzzer (Debian's clang):
#   bash tests/modules/fuzz/run_fuzz.sh [SECONDS] [WORK_FOLDER]
# Seeds are written modules (make_seeds); crashes land in WORK_FOLDER and
# belong in module_fuzz_test.cpp as named inputs once understood.
set -euo pipefail
seconds=${1:-300}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=${2:-$root/build-fuzz}
mkdir -p "$work/corpus" "$work/crashes"

sources=("$root"/files/module_format.cpp "$root"/files/packed_patterns.cpp "$root"/song/song.cpp)
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$root" -I"$root/tests")
clang++ "${flags[@]}" "$here/module_reader_fuzz.cpp" "${sources[@]}" -o "$work/module_reader_fuzz"
clang++ -std=c++20 -O1 -I"$root" -I"$root/tests" "$here/make_seeds.cpp" "${sources[@]}" -o "$work/make_seeds"
"$work/make_seeds" "$work/corpus"

jobs=${FUZZ_JOBS:-1}
parallel=()
if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
cd "$work"  # parallel runs write their fuzz-N.log files here
"$work/module_reader_fuzz" "$work/corpus" -artifact_prefix="$work/crashes/" -max_total_time="$seconds" \
    -max_len=120000 -print_final_stats=1 "${parallel[@]}"
