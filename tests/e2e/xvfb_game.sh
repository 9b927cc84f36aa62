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
. "$(dirname "$0")/x11_session.sh"
require_tools Xvfb xdpyinfo xdotool xwininfo convert import

start_x_server
start_game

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
drag_onto "$work/dropped.png" 460 380
expect_geometry "406x244+309+262"
wait_for "the board to show the dropped picture" shows "16x8+57+32" "$work/dropped.png" "+10+5"
shoot dropped

# RESET again (client 337,40 in the new window) for a built-in board.
xdotool mousemove 646 302 click 1
expect_geometry "630x418+197+175"
wait_for "the board to show a built-in picture again" shows_built_in "16x16+99+81" "+20+20"

# QUIT (client 7760 by 2760 twips, at 517,184 in the new window) ends the program.
xdotool mousemove 760 380 click 1
wait_for "the program to end after QUIT" program_ended
wait "$app" || fail "the program ended with status $? after QUIT"
app=""
