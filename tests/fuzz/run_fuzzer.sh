#!/bin/sh
# Runs the drop fuzzer over the committed seeds.
#   run_fuzzer.sh FUZZER brief     from a fixed seed, 1500 inputs or 25 seconds, whichever ends first
#   run_fuzzer.sh FUZZER SECONDS   as long as asked, growing a corpus kept beside the fuzzer
# A crash, a broken invariant, a leak, or an input slower than the time bound or
# above the memory bound fails the run; the inputs that did it are kept in the
# artifacts folder beside the fuzzer.
set -eu
fuzzer=$1
length=$2
here=$(cd "$(dirname "$0")" && pwd)
base=$(dirname "$fuzzer")
artifacts="$base/artifacts"
mkdir -p "$artifacts"
log=$(mktemp)
started="$log.started"
trap 'rm -rf "$log" "$started" ${scratch:-}' EXIT

export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Decoding is bounded by memory only: allow a large picture, not a stuck one.
common="-dict=$here/images.dict -rss_limit_mb=3072 -max_len=8192 -print_final_stats=1 -artifact_prefix=$artifacts/"
if [ "$length" = brief ]; then
    # A fixed seed, though not a fixed path: heap addresses and caches still steer
    # the coverage a little. The time bound is wide, so only a hang fails on a busy machine.
    scratch=$(mktemp -d)
    set -- -seed=1 -runs=1500 -max_total_time=25 -timeout=120 "$scratch" "$here/seeds"
else
    # In a child process, so that a hang or a memory blow-up is kept and the run goes on;
    # a crash still ends it.
    mkdir -p "$base/corpus"
    set -- -fork=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=30 -max_total_time="$length" "$base/corpus" "$here/seeds"
fi
touch "$started"

echo "Fuzzing the drop path ($length)..."
# shellcheck disable=SC2086
if "$fuzzer" $common "$@" >"$log" 2>&1; then
    # The summary of a single run, or the last progress line of a forked one.
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" ||
        grep -E '^#[0-9]+: cov:' "$log" | tail -n 1
else
    # The decoders' own warnings come first; the report is at the end.
    tail -n 60 "$log"
    echo "The drop fuzzer failed; the input is in $artifacts" >&2
    exit 1
fi
found=$(find "$artifacts" -type f -newer "$started")
if [ -n "$found" ]; then
    echo "The drop fuzzer kept inputs that hang or exhaust memory:" >&2
    echo "$found" >&2
    exit 1
fi
