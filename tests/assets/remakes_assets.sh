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

. "$(dirname "$0")/same_files.sh"
if ! same_files "$made" "$committed" assets images sounds; then
    echo "FAIL: rerun assets/tools/make_assets.sh and commit what it makes"
    exit 1
fi
echo "remade $(wc -l <"$work/made.list") pictures and sounds byte for byte"
