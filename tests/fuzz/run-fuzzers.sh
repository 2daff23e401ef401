#!/bin/sh
# Runs each fuzzer of a fuzz build for a set time, one after the other.
#
#   run-fuzzers.sh BUILD_DIR SECONDS
#
# The seeds come fresh from the test fixtures; what the fuzzers learn stays
# in BUILD_DIR/fuzz/<fuzzer>/corpus for the next run. An input that crashes,
# hangs, leaks or trips a sanitizer is kept in BUILD_DIR/fuzz/<fuzzer>/findings
# and makes the script fail.
set -eu
build=$(cd "$1" && pwd)
seconds=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

"$build/tests/fuzz/fuzz_seeds" "$source_dir/examples/counter.mkpro" "$build/fuzz/seeds"

failed=""
for fuzzer in vormelc tarnic; do
    work="$build/fuzz/$fuzzer"
    mkdir -p "$work/corpus" "$work/findings"
    echo "=== ${fuzzer}_fuzzer for $seconds s"
    if ! (cd "$work" && "$build/tests/fuzz/${fuzzer}_fuzzer" \
            -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
            -dict="$source_dir/tests/fuzz/$fuzzer.dict" \
            -artifact_prefix=findings/ -print_final_stats=1 \
            corpus "$build/fuzz/seeds/$fuzzer" > run.log 2>&1); then
        tail -n 60 "$work/run.log"
        echo "=== ${fuzzer}_fuzzer found something: $(ls "$work/findings")"
        failed="$failed $fuzzer"
    else
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/run.log" || true
        grep -E ' DONE | INITED ' "$work/run.log" | tail -n 1 || true
    fi
done
[ -z "$failed" ] || { echo "fuzzing failed:$failed"; exit 1; }
echo "fuzzing found nothing"
