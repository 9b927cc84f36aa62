#!/bin/sh
# The real program in a real X server: the start screen centred, RESET building the
# board where the layout puts it, a picture file dragged onto it, and QUIT ending it.
# Nothing acts on a guess of how long the program takes: every step waits, within a
# bound, until the screen shows what the step before it should have made.
# Usage: xvfb_game.sh PROGRAM DRAG_SOURCE ASSETS_DIR [SCREENSHOT_DIR]
set -eu
program=$1
drag_source=$2
assets=$3
shots=${4:-}

# A missing tool is a broken set-up, not a reason to pass.
for tool in Xvfb xdotool xwininfo convert import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: scripts/setup-debian.sh installs it" >&2
        exit 1
    fi
done

# Generous: a sanitizer build on a loaded machine starts slowly, and only a failure waits this long.
bound_seconds=${XVFB_GAME_BOUND_SECONDS:-60}

work=$(mktemp -d)
app=""
source=""
xvfb=""
window=""
trap 'kill $app $source $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    echo "$1" >&2
    [ -z "$window" ] || echo "the window is at $(geometry)" >&2
    for log in app source xvfb; do
        [ -s "$work/$log.log" ] && { echo "--- $log.log" >&2; tail -n 20 "$work/$log.log" >&2; }
    done
    exit 1
}

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, or fails the test after the bound.
wait_for() {
    what=$1
    shift
    deadline=$(($(date +%s) + bound_seconds))
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || fail "waited ${bound_seconds} s for $what"
        sleep 0.05
    done
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
wait_for "the X server" test -s "$work/display"
DISPLAY=:$(cat "$work/display")
export DISPLAY

# A sanitizer build reports at exit; only the program's own leaks count.
LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    ALSA_CONFIG_PATH="$(dirname "$0")/../sound/null-device.conf" \
    "$program" >"$work/app.log" 2>&1 &
app=$!

# The game window once the X server shows it (an unmapped window takes no clicks).
find_window() {
    window=$(xdotool search --onlyvisible --name "Quillorn V1.0" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Prints the window's client geometry as WIDTHxHEIGHT+X+Y.
geometry() {
    xwininfo -id "$window" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

has_geometry() { [ "$(geometry)" = "$1" ]; }
expect_geometry() { wait_for "the window at $1" has_geometry "$1"; }

# shows AREA PICTURE SPOT: the window's AREA (WxH+X+Y) holds, pixel for pixel, the
# same-sized area of PICTURE at SPOT (+X+Y).
shows() {
    size=${1%%+*}
    convert "$2" -crop "$size$3" +repage -depth 8 "rgb:$work/expected.rgb" &&
        import -window "$window" -crop "$1" +repage -depth 8 "rgb:$work/seen.rgb" 2>/dev/null &&
        cmp -s "$work/expected.rgb" "$work/seen.rgb"
}

# The first board shows one of the two built-in pictures, whichever the draw gave.
shows_built_in() {
    shows "$1" "$assets/images/tower.png" "$2" || shows "$1" "$assets/images/castle.png" "$2"
}

source_says() { grep -qx "$1" "$work/source.log" 2>/dev/null; }

shoot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# The start screen: 469 by 268 pixels of client area, centred on 1024 by 768, and its
# first frame painted: the title picture shows inside its 2-pixel border at 40,32.
wait_for "the game window to show" find_window
expect_geometry "469x268+277+250"
wait_for "the title picture to be painted" shows "32x16+142+69" "$assets/images/title.png" "+100+35"
shoot start

# RESET (client 360,24, 89 by 33): the board of a built-in picture, 72 by 54 pixel
# cells, tile 0 at 79,61.
xdotool mousemove 720 290 click 1
expect_geometry "630x418+197+175"
wait_for "the board to show a built-in picture" shows_built_in "16x16+99+81" "+20+20"
shoot board

# A 200 by 100 picture dragged from another program onto the board: cells of 40 by 20
# pixels, so the window's outer size becomes 6085 by 3655 twips, centred.
convert -size 200x100 gradient:orange-navy -depth 8 "PNG24:$work/dropped.png"
"$drag_source" "$work/dropped.png" >"$work/source.log" 2>&1 &
source=$!
source_shows() { xdotool search --onlyvisible --name "drag source" >/dev/null 2>&1; }
wait_for "the drag source to show" source_shows
xdotool mousemove 60 60 mousedown 1
wait_for "the drag to start" source_says "pressed"
# Each look at the source moves the pointer by one pixel: the source offers the drop
# to whatever window is under the pointer when it moves.
nudge=0
pointer_over_game_accepted() {
    nudge=$((1 - nudge))
    xdotool mousemove $((460 + nudge)) 380
    source_says "accepted"
}
wait_for "the game to accept the drag" pointer_over_game_accepted
xdotool mouseup 1
wait_for "the drop to finish" source_says "finished 1"
expect_geometry "406x244+309+262"
wait_for "the board to show the dropped picture" shows "16x8+57+32" "$work/dropped.png" "+10+5"
shoot dropped
kill $source
source=""

# RESET again (client 337,40 in the new window) for a built-in board.
xdotool mousemove 646 302 click 1
expect_geometry "630x418+197+175"
wait_for "the board to show a built-in picture again" shows_built_in "16x16+99+81" "+20+20"

# QUIT (client 7760 by 2760 twips, at 517,184 in the new window) ends the program.
xdotool mousemove 760 380 click 1
program_ended() { ! kill -0 "$app" 2>/dev/null; }
wait_for "the program to end after QUIT" program_ended
wait "$app" || fail "the program ended with status $? after QUIT"
app=""
