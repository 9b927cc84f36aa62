#!/usr/bin/env bash
# Remakes Quillorn's pictures and sounds. The game's build never runs this;
# after changing the generator, run it and commit what it writes.
#
# Usage: assets/tools/make_assets.sh [OUT_DIR]
#   OUT_DIR  receives images/ and sounds/ (default: the assets/ folder)
# Environment:
#   QUILLORN_GENERATE_IMAGES  the built picture generator (default: build it
#                             in build/ with the default CMake preset)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
assets=$(dirname "$here")
source_dir=$(dirname "$assets")
out=${1:-$assets}

# Check the tools first, naming the Debian package of anything missing.
missing=()
command -v sox >/dev/null 2>&1 || missing+=("sox")
brush_font=/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf
script_font=/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf
[ -f "$brush_font" ] || missing+=("fonts-kaushanscript")
[ -f "$script_font" ] || missing+=("fonts-dancingscript")
if [ ${#missing[@]} -gt 0 ]; then
    echo "make_assets.sh: missing tools; install these Debian packages: ${missing[*]}" >&2
    exit 1
fi

generator=${QUILLORN_GENERATE_IMAGES:-}
if [ -z "$generator" ]; then
    (cd "$source_dir" && cmake --preset default >/dev/null && cmake --build --preset default --target generate_images)
    generator=$source_dir/build/assets/tools/generate_images
fi

mkdir -p "$out/images" "$out/sounds"
"$generator" "$out/images" "$brush_font" "$script_font"

# Sounds: 16-bit mono at 44.1 kHz. -R seeds sox's noise and dither the same
# way every run, so the files are reproducible. Every sound fades in and out
# against clicks. The gains balance them by loudness: the moves and the click
# at about -19 dBFS RMS, the win and the start-up a few dB above.
sounds=$out/sounds
format=(-r 44100 -b 16 -e signed-integer -c 1)

# Board moves: sine sweeps up and down, triangle glides right and left. A
# triangle sweep written 700/460 comes out as a flat offset with no tone:
# the glides sweep with "-".
sox -R -n "${format[@]}" "$sounds/up.wav" synth 0.2 sine 420/1100 fade q 0.005 0.2 0.07 gain -n -15
sox -R -n "${format[@]}" "$sounds/down.wav" synth 0.2 sine 1100/420 fade q 0.005 0.2 0.07 gain -n -15
sox -R -n "${format[@]}" "$sounds/left.wav" synth 0.13 triangle 700-460 fade q 0.004 0.13 0.05 gain -n -13
sox -R -n "${format[@]}" "$sounds/right.wav" synth 0.13 triangle 460-700 fade q 0.004 0.13 0.05 gain -n -13

# Button click: a blip of square wave over a puff of brown noise, whose
# offset the high-pass takes out.
sox -R -n "${format[@]}" "$sounds/but.wav" synth 0.045 square 1300 synth 0.045 brownnoise mix \
    highpass 150 lowpass 3500 fade q 0.002 0.045 0.03 gain -n -12

# Win: four plucked notes rising through a major chord, one channel each,
# staggered with delay and mixed down.
sox -R -c 4 -r 44100 -n "${format[@]}" "$sounds/win.wav" synth 0.85 pluck C5 pluck E5 pluck G5 pluck C6 \
    fade q 0.002 0.85 0.3 delay 0 0.11 0.22 0.33 remix - highpass 40 fade q 0.002 1.18 0.2 gain -n -2

# Start-up: a short rising run of triangle notes in a reverberant room.
sox -R -c 6 -r 44100 -n "${format[@]}" "$sounds/intro.wav" \
    synth 0.32 triangle G4 triangle C5 triangle E5 triangle G5 triangle C6 triangle E6 \
    fade t 0.005 0.32 0.28 delay 0 0.14 0.28 0.42 0.56 0.7 remix - \
    pad 0 0.9 reverb 45 50 70 fade q 0.002 1.92 0.5 gain -n -2
