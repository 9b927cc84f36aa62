#!/bin/sh
# Runs a fuzzer over its committed seeds.
#   run_fuzzer.sh FUZZER brief     from a fixed seed, a few thousand inputs or some seconds, whichever ends first
#   run_fuzzer.sh FUZZER SECONDS   as long as asked, growing a corpus kept beside the fuzzer
# A crash, a broken invariant, a leak, or an input slower than the time bound or
# above the memory bound fails the run; the inputs that did it are kept in the
# artifacts folder beside the fuzzer.
set -eu
fuzzer=$1
length=$2
here=$(cd "$(dirname "$0")" && pwd)
base=$(dirname "$fuzzer")
name=$(basename "$fuzzer")
# What each fuzzer reads, its seeds and its dictionary; and how long a brief run is:
# the drop decodes and paints a picture per input, the parsers take microseconds.
case $name in
    drop_fuzzer) what="the drop path" seeds=$here/seeds dict=$here/images.dict runs=1500 seconds=25 ;;
    completeness_fuzzer) what="the structure check" seeds=$here/seeds dict=$here/images.dict runs=5000 seconds=15 ;;
    uri_list_fuzzer) what="the uri-list reader" seeds=$here/uri-lists dict=$here/uri-list.dict runs=5000 seconds=15 ;;
    *) echo "run_fuzzer.sh: no seeds known for $name" >&2; exit 2 ;;
esac
artifacts="$base/artifacts/$name"
mkdir -p "$artifacts"
log=$(mktemp)
started="$log.started"
trap 'rm -rf "$log" "$started" ${scratch:-}' EXIT

export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Decoding is bounded by memory only: allow a large picture, not a stuck one.
common="-dict=$dict -rss_limit_mb=3072 -max_len=8192 -print_final_stats=1 -artifact_prefix=$artifacts/"
if [ "$length" = brief ]; then
    # A fixed seed, though not a fixed path: heap addresses and caches still steer
    # the coverage a little. The time bound is wide, so only a hang fails on a busy machine.
    scratch=$(mktemp -d)
    set -- -seed=1 -runs=$runs -max_total_time=$seconds -timeout=120 "$scratch" "$seeds"
else
    # In a child process, so that a hang or a memory blow-up is kept and the run goes on;
    # a crash still ends it.
    mkdir -p "$base/corpus/$name"
    set -- -fork=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=30 -max_total_time="$length" "$base/corpus/$name" "$seeds"
fi
touch "$started"

echo "Fuzzing $what ($length)..."
# shellcheck disable=SC2086
if "$fuzzer" $common "$@" >"$log" 2>&1; then
    # The summary of a single run, or the last progress line of a forked one.
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" ||
        grep -E '^#[0-9]+: cov:' "$log" | tail -n 1
else
    # The decoders' own warnings come first; the report is at the end.
    tail -n 60 "$log"
    echo "The $name failed; the input is in $artifacts" >&2
    exit 1
fi
found=$(find "$artifacts" -type f -newer "$started")
if [ -n "$found" ]; then
    echo "The $name kept inputs that hang or exhaust memory:" >&2
    echo "$found" >&2
    exit 1
fi
