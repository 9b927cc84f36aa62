#!/bin/sh
# The real program in a real X server: the start screen centred, RESET building the
# board where the layout puts it, a picture file dragged onto it, and QUIT ending it.
# Usage: xvfb_game.sh PROGRAM DRAG_SOURCE [SCREENSHOT_DIR]
set -eu
program=$1
drag_source=$2
shots=${3:-}
work=$(mktemp -d)
trap 'kill $app $source $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
app=""
source=""

SDL_AUDIODRIVER=dummy "$program" >"$work/app.log" 2>&1 &
app=$!

# Prints the window's client geometry as WIDTHxHEIGHT+X+Y.
geometry() {
    id=$(xdotool search --name "Quillorn V1.0" 2>/dev/null | head -n 1)
    [ -n "$id" ] || return 1
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

expect_geometry() {
    for _ in $(seq 50); do
        [ "$(geometry 2>/dev/null || true)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "window at $(geometry || echo nowhere), expected $1" >&2
    exit 1
}

shoot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# The start screen: 469 by 268 pixels of client area, centred on 1024 by 768.
expect_geometry "469x268+277+250"
shoot start

# RESET (client 360,24, 89 by 33): the board of a built-in picture.
xdotool mousemove 720 290 click 1
expect_geometry "630x418+197+175"
shoot board

# A 200 by 100 picture dragged from another program onto the board: cells of 40 by 20
# pixels, so the window's outer size becomes 6085 by 3655 twips, centred.
convert -size 200x100 gradient:orange-navy "$work/dropped.png"
"$drag_source" "$work/dropped.png" >"$work/source.log" 2>&1 &
source=$!
sleep 1
xdotool mousemove 60 60 mousedown 1
for step in 1 2 3 4 5 6 7 8; do xdotool mousemove $((60 + step * 50)) $((60 + step * 35)); sleep 0.1; done
xdotool mousemove 460 380; sleep 0.3; xdotool mouseup 1
expect_geometry "406x244+309+262"
shoot dropped
kill $source

# RESET again for a built-in board.
xdotool mousemove 646 302 click 1
expect_geometry "630x418+197+175"

# QUIT (client 7760 by 2760 twips, at 517,184 in the new window) ends the program.
xdotool mousemove 760 380 click 1
for _ in $(seq 50); do kill -0 $app 2>/dev/null || exit 0; sleep 0.1; done
echo "the program did not end after QUIT" >&2
exit 1
