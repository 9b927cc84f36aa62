#!/bin/sh
# An install into a fresh prefix holds the program, its decoder and its seven
# sounds beside it, the desktop entry and the icon at every size of the hicolor theme.
# Usage: install_layout.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    rm -f "$prefix.log"
    echo "FAIL: the install did not finish"
    exit 1
fi
rm -f "$prefix.log"

failures=0
fail() {
    echo "missing or wrong: $1"
    failures=$((failures + 1))
}

[ -x "$prefix/bin/quillorn" ] && [ -f "$prefix/bin/quillorn" ] || fail "bin/quillorn, a program that runs"
program_dir=$(dirname "$(readlink -f "$prefix/bin/quillorn")")
case $program_dir in
"$prefix"/*) ;;
*) fail "bin/quillorn leads to $program_dir, outside the install" ;;
esac
[ -x "$program_dir/quillorn-decoder" ] || fail "quillorn-decoder beside the program, which decodes dropped files"
for wave in up down left right win but intro; do
    [ -s "$program_dir/$wave.wav" ] || fail "$wave.wav beside the program"
done
[ -f "$prefix/share/applications/quillorn.desktop" ] || fail "share/applications/quillorn.desktop"

# A PNG's width and height are big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/quillorn.png
    if [ ! -f "$icon" ]; then
        fail "share/icons/hicolor/${size}x${size}/apps/quillorn.png"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "the ${size}x${size} icon is $(png_size "$icon")"
    fi
done

[ "$failures" -eq 0 ] || { echo "FAIL: $failures problems in the installed layout"; exit 1; }
echo "installed program, seven sounds, desktop entry and six icon sizes"
