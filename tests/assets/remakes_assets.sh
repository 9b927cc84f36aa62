#!/bin/sh
# The asset generator, run into a fresh folder, remakes every committed
# picture and sound byte for byte, and makes nothing else.
# Usage: remakes_assets.sh GENERATOR SOURCE_DIR
set -eu
generator=$1
committed=$2/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
made=$work/made

if ! QUILLORN_GENERATE_IMAGES=$generator "$committed/tools/make_assets.sh" "$made" >"$work/log" 2>&1; then
    cat "$work/log"
    echo "FAIL: the asset generator did not run to the end"
    exit 1
fi

listing() { (cd "$1" && find images sounds -type f | LC_ALL=C sort); }
listing "$made" >"$work/made.list"
listing "$committed" >"$work/committed.list"
if ! diff "$work/made.list" "$work/committed.list"; then
    echo "FAIL: the generator makes another set of files than the committed one (< made, > committed)"
    exit 1
fi
differ=0
while read -r file; do
    if ! cmp -s "$made/$file" "$committed/$file"; then
        echo "differs from the committed file: assets/$file"
        differ=1
    fi
done <"$work/made.list"
if [ "$differ" -ne 0 ]; then
    echo "FAIL: rerun assets/tools/make_assets.sh and commit what it makes"
    exit 1
fi
echo "remade $(wc -l <"$work/made.list") pictures and sounds byte for byte"
