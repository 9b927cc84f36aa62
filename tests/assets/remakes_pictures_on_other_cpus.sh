#!/bin/sh
# The picture generator, run under qemu as other x86-64 CPUs, remakes every
# committed picture byte for byte: nothing it draws may depend on which SIMD
# code Qt or the C library picks for the CPU at run time.
# Usage: remakes_pictures_on_other_cpus.sh QEMU GENERATOR SOURCE_DIR MODEL...
#   MODEL  a CPU model that `qemu-x86_64 -cpu help` lists
set -eu
qemu=$1
generator=$2
committed=$3/assets/images
shift 3
if ! command -v "$qemu" >/dev/null 2>&1; then
    echo "FAIL: qemu-x86_64 is missing; install the Debian package qemu-user"
    exit 1
fi
# The fonts make_assets.sh draws with (AssetsRemade names their packages when missing).
brush_font=/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf
script_font=/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/same_files.sh"

failed=0
for model in "$@"; do
    made=$work/$model
    if ! QT_QPA_PLATFORM=offscreen "$qemu" -cpu "$model" "$generator" "$made" "$brush_font" "$script_font" \
        >"$work/$model.log" 2>&1; then
        cat "$work/$model.log"
        echo "FAIL: the picture generator did not run to the end as a $model CPU"
        failed=1
    elif ! same_files "$made" "$committed" assets/images; then
        echo "FAIL: the pictures above differ as a $model CPU"
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "FAIL: if AssetsRemade passes, what differs depends on the CPU; draw it in the generator's own arithmetic"
    exit 1
fi
echo "remade $(wc -l <"$work/made.list") pictures byte for byte under qemu as these CPUs: $*"
