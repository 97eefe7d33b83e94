#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with clang) and runs each for SECONDS (default 20).
#
#   bash scripts/fuzz.sh            # every target, 20 s each, one after the other
#   bash scripts/fuzz.sh 600 scene  # one target for ten minutes
#
# Each target starts from its seed corpus in fuzz/corpus/ (the Ogg ones from the test data);
# what it finds on the way goes to build-fuzz/corpus/, a crashing input to
# build-fuzz/artifacts/. Exit status 1 when a target crashed: make its input a test case.
#
# FUZZ_BUILD=DIR takes the targets from a sanitizer build configured with -DTRAINSPIN_FUZZ=ON
# (built there, from the objects it already has) instead of the fuzz project's own build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
targets=("$@")
# Every target by default, as fuzz/targets.cmake lists them for both builds.
[ ${#targets[@]} -gt 0 ] ||
    read -r -a targets <<<"$(sed -n 's/^set(TRAINSPIN_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/targets.cmake)"

bin=build-fuzz
if [ -n "${FUZZ_BUILD:-}" ]; then
    bin="$FUZZ_BUILD"
    cmake --build "$bin" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
else
    cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
    cmake --build build-fuzz -j "$(nproc)" >/dev/null
fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
    seeds="fuzz/corpus/$t"
    case "$t" in ogg | ogg_unchecked) seeds="tests/platform/audio/data" ;; esac
    # The Ogg decoder gives stb_vorbis one block of memory per stream, so the leak checker and
    # the default memory limit (which also stops any single allocation above it) stay on.
    # A decoder allocates clip-sized buffers; the sanitizer's quarantine of freed ones, not
    # the inputs, filled 2 GB in one run: a smaller quarantine for those.
    quarantine=256 rss=2048
    case "$t" in ogg | ogg_unchecked) quarantine=64 ;; esac
    # The settings target writes and syncs a file per input: in memory it is fast.
    tmp="${TMPDIR:-/tmp}"
    [ "$t" = settings ] && [ -d /dev/shm ] && tmp=/dev/shm
    dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
    echo "fuzz $t: ${seconds} s"
    if ! TMPDIR="$tmp" ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=$quarantine" \
        "$bin/fuzz_$t" "build-fuzz/corpus/$t" "$seeds" "${dict[@]}" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb="$rss" -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$t/" >"build-fuzz/$t.log" 2>&1; then
        echo "fuzz $t: FOUND A CRASH (build-fuzz/$t.log, build-fuzz/artifacts/$t/)"
        tail -40 "build-fuzz/$t.log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "build-fuzz/$t.log" | tr '\n' ' '
    echo
done
exit $status
