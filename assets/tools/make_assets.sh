#!/usr/bin/env bash
# Regenerates Quillorn's committed pictures (assets/images) and sounds
# (assets/sounds). The game's build never runs this; rerun it only after
# changing the generator, then commit the outputs.
#
# Environment:
#   QUILLORN_ASSETGEN_BUILD  build folder for the generator
#                            (default: $TMPDIR/quillorn-assetgen)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
assets=$(dirname "$here")
build=${QUILLORN_ASSETGEN_BUILD:-${TMPDIR:-/tmp}/quillorn-assetgen}

# --- Check the tools first, naming the Debian package for anything missing.
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2 (for $1)"); }
need_cmd cmake cmake
need_cmd c++ g++
need_cmd sox sox

qt_found=no
if [ -n "${Qt6_DIR:-}" ] || [ -n "${CMAKE_PREFIX_PATH:-}" ]; then
    qt_found=yes # trust an explicitly configured Qt
else
    for f in /usr/lib/*/cmake/Qt6Gui/Qt6GuiConfig.cmake /usr/lib/cmake/Qt6Gui/Qt6GuiConfig.cmake \
             /usr/local/lib/cmake/Qt6Gui/Qt6GuiConfig.cmake; do
        [ -e "$f" ] && qt_found=yes && break
    done
fi
[ "$qt_found" = yes ] || missing+=("qt6-base-dev (Qt 6 GUI development files)")

# Finds an installed font file by family and style, falling back to the
# path Debian's package uses.
find_font() {
    local pattern=$1 fallback=$2 file=""
    if command -v fc-list >/dev/null 2>&1; then
        file=$(fc-list -f '%{file}\n' "$pattern" 2>/dev/null | sort | head -n 1)
    fi
    [ -n "$file" ] || file=$fallback
    [ -e "$file" ] && printf '%s\n' "$file"
    return 0
}
brush_font=$(find_font 'Kaushan Script' /usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf)
script_font=$(find_font 'Dancing Script:style=Bold' /usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf)
[ -n "$brush_font" ] || missing+=("fonts-kaushanscript (Kaushan Script font)")
[ -n "$script_font" ] || missing+=("fonts-dancingscript (Dancing Script Bold font)")

if [ ${#missing[@]} -gt 0 ]; then
    echo "make_assets.sh: missing tools; install these Debian packages:" >&2
    for m in "${missing[@]}"; do echo "  $m" >&2; done
    exit 1
fi

# --- Pictures.
echo "== building the image generator in $build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel >/dev/null
mkdir -p "$assets/images" "$assets/sounds"
echo "== drawing pictures"
"$build/generate_images" "$assets/images" "$brush_font" "$script_font"

# --- Sounds: 16-bit mono at 44.1 kHz. -R makes sox seed its noise and dither
# generators the same way every run, so the files are reproducible. Every
# sound is normalised to a moderate peak and faded at both ends against clicks.
echo "== synthesising sounds"
out=$assets/sounds
fmt=(-r 44100 -b 16 -e signed-integer -c 1)

# Board moves: sine sweeps up and down, triangle glides sideways.
sox -R -n "${fmt[@]}" "$out/up.wav" synth 0.2 sine 420/1100 fade q 0.005 0.2 0.07 gain -n -9
sox -R -n "${fmt[@]}" "$out/down.wav" synth 0.2 sine 1100/420 fade q 0.005 0.2 0.07 gain -n -9
sox -R -n "${fmt[@]}" "$out/left.wav" synth 0.13 triangle 700/460 fade q 0.004 0.13 0.05 gain -n -9
sox -R -n "${fmt[@]}" "$out/right.wav" synth 0.13 triangle 460/700 fade q 0.004 0.13 0.05 gain -n -9

# Button click: a blip of square wave over a puff of brown noise, softened.
sox -R -n "${fmt[@]}" "$out/but.wav" synth 0.045 square 1300 synth 0.045 brownnoise mix \
    lowpass 3500 fade q 0.002 0.045 0.03 gain -n -10

# Win: four plucked notes rising through a major chord, one channel each,
# staggered with delay and mixed down.
sox -R -c 4 -r 44100 -n "${fmt[@]}" "$out/win.wav" synth 0.85 pluck C5 pluck E5 pluck G5 pluck C6 \
    fade q 0.002 0.85 0.3 delay 0 0.11 0.22 0.33 remix - fade q 0.002 1.18 0.2 gain -n -6

# Start-up: a short rising run of triangle notes in a reverberant room.
sox -R -c 6 -r 44100 -n "${fmt[@]}" "$out/intro.wav" \
    synth 0.32 triangle G4 triangle C5 triangle E5 triangle G5 triangle C6 triangle E6 \
    fade t 0.005 0.32 0.28 delay 0 0.14 0.28 0.42 0.56 0.7 remix - \
    pad 0 0.9 reverb 45 50 70 fade q 0.002 1.92 0.5 gain -n -6

for f in up down left right but win intro; do
    printf '  %-10s %s s\n' "$f.wav" "$(soxi -D "$out/$f.wav")"
done
echo "== done"
