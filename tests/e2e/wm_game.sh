#!/bin/sh
# The real program under a real window manager (openbox, which draws a title bar and
# borders and reports them late): every window's outer frame stands where the game
# puts it, the game window is never resizable, and Tab follows the stored order.
# Usage: wm_game.sh PROGRAM DRAG_SOURCE ASSETS_DIR [SCREENSHOT_DIR]
set -eu
program=$1
drag_source=$2
assets=$3
shots=${4:-}
. "$(dirname "$0")/x11_session.sh"
require_tools Xvfb xdpyinfo openbox xdotool xwininfo xprop xclip convert import

start_x_server
# openbox names itself on the root window before it has finished starting; a window that
# asked to be mapped meanwhile stayed unmapped in 1 start of 150 at load 32 (none of 150
# that waited for this): its start-up command, run once it is ready, says when it is.
wm_running() { [ -e "$work/wm.ready" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
try_window_manager() {
    rm -f "$work/wm.ready"
    # The window manager's own defaults, whatever the user running the suite has configured.
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        openbox --sm-disable --startup "touch $work/wm.ready" >"$work/wm.log" 2>&1 &
    wm=$!
    until_done "$wm" wm_running
}
start_or_fail "the window manager" wm try_window_manager

# The frame the window manager reports as left, right, top, bottom; nothing until it has framed the window.
extents_of() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ','; }
framed() { [ -n "$(extents_of "$1")" ]; }

# Prints a framed window's outer geometry as WIDTHxHEIGHT+X+Y.
outer_of() {
    # shellcheck disable=SC2046
    set -- $(extents_of "$1") $(client_of "$1" | tr 'x+' '  ')
    [ $# -eq 8 ] || return 1  # not framed, or gone
    echo "$(($5 + $1 + $2))x$(($6 + $3 + $4))+$(($7 - $1))+$(($8 - $3))"
}

# Centred on the 1024 by 768 screen within a pixel: twice the place against the room left.
centred() {
    last_seen="window $1, frame $(extents_of "$1"), client $(client_of "$1")"
    outer=$(outer_of "$1") || return 1
    # shellcheck disable=SC2046
    set -- $(echo "$outer" | tr 'x+' '  ')
    dx=$((2 * $3 - (1024 - $1)))
    dy=$((2 * $4 - (768 - $2)))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

resizable() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_RESIZE"; }
expect_fixed() { ! resizable "$window" || fail "the window manager lets the user resize the game window ($1)"; }

has_outer() { [ "$(outer_of "$window")" = "$1" ]; }
expect_outer() { wait_for "the outer window at $1" has_outer "$1"; }

# click_at X Y: a click at X,Y of the game window's client area.
click_at() {
    # shellcheck disable=SC2046
    set -- "$1" "$2" $(geometry | tr 'x+' '  ')
    [ $# -eq 6 ] || fail "the game window is gone"
    xdotool mousemove $(($5 + $1)) $(($6 + $2)) click 1
}

# Side buttons, 89 by 33 pixels, clicked at their centres: RESET at client 7760,360 twips on a
# board of 72 by 54 cells (the start screen's column stands at 5400 twips).
board_side_button() { click_at 561 $(($1 + 16)); }
reset_top=24
hint_top=144
quit_top=184
help_top=224

# A built-in board: outer 630 by 418, centred, its tile 0 at 79,61 of the client area.
expect_built_in_board() {
    expect_outer "630x418+197+175"
    wait_for "the board to show a built-in picture $1" shows_built_in "16x16+99+81" "+20+20"
    expect_fixed "$1"
}

# Five first boards: the start window centred by its frame, and each first board the same.
for run in 1 2 3 4 5; do
    start_game
    wait_for "the game window to show (run $run)" find_window
    wait_for "the start window to be centred by its frame (run $run)" centred "$window"
    echo "run $run: start window $(outer_of "$window")"
    expect_fixed "start screen, run $run"
    click_at $((360 + 44)) $((reset_top + 16))
    expect_built_in_board "(run $run)"
    echo "run $run: first board $(outer_of "$window")"
    [ "$run" -eq 5 ] && break
    board_side_button $quit_top
    wait_for "the program to end after QUIT (run $run)" program_ended
    wait "$app" || fail "the program ended with status $? after QUIT (run $run)"
done
shoot board

# The help window opens centred by its frame, every time; OK has the focus.
for opening in 1 2; do
    board_side_button $help_top
    help_window() { help=$(find_named "Quillorn - Courtesy of"); [ -n "$help" ]; }
    wait_for "the help window to open ($opening)" help_window
    wait_for "the help window to be centred by its frame ($opening)" centred "$help"
    echo "help window, opening $opening: $(outer_of "$help")"
    [ "$opening" -eq 1 ] && shoot help
    xdotool key Return
    help_closed() { [ -z "$(find_named "Quillorn - Courtesy of")" ]; }
    wait_for "the help window to close ($opening)" help_closed
done

# Tab from RESET: once to tile 0, where Enter does nothing; 25 more to the button above
# column 0, whose Enter shifts that column up once. HINT, shown and hidden by mouse,
# then marks the point where every key before it has been handled.
board_side_button $reset_top
expect_built_in_board "after a RESET"
xdotool key Tab Return
xdotool key --repeat 25 --delay 5 Tab
xdotool key Return
board_side_button $hint_top
wait_for "the hint to show the whole picture" shows_built_in "16x16+100+82" "+20+20"
click_at 200 150
# Tile 0 shows cell 5, tile 5 cell 10: column 0 went up exactly once.
wait_for "column 0 to have moved up once" shows_built_in "16x16+99+81" "+20+74"
shows_built_in "16x16+99+135" "+20+128" || fail "column 0 moved more than once: Enter on a tile did something"
echo "Tab: one press from RESET reached tile 0, twenty-six the button above column 0"

# A picture too wide for the screen is refused, and the built-in board that replaces it is
# as fixed in size as any other.
convert -size 1000x200 gradient:teal-maroon -depth 8 "PNG24:$work/wide.png"
drag_onto "$work/wide.png" 500 380
refusal() { box=$(find_named "Sorry!"); [ -n "$box" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]; }
wait_for "the refusal of the too-wide picture" refusal
wait_for "the box to say the picture is too large" box_says "Image is too large to use."
xdotool key Return
expect_built_in_board "after the too-wide picture"
echo "after the too-wide picture: $(outer_of "$window"), frame $(extents_of "$window")"

# The same picture dropped twice gives the same window twice: cells of 80 by 60 pixels,
# tile 0 at 87,67 of the client area.
convert -size 400x300 gradient:gold-purple -depth 8 "PNG24:$work/same.png"
first=""
for drop in 1 2; do
    # shellcheck disable=SC2046
    set -- $(geometry | tr 'x+' '  ')
    [ $# -eq 4 ] || fail "the game window is gone"
    drag_onto "$work/same.png" $(($3 + $1 / 3)) $(($4 + $2 / 2))
    wait_for "the dropped picture's board ($drop)" shows "16x16+107+87" "$work/same.png" "+20+20"
    seen=$(outer_of "$window")
    echo "drop $drop of one picture: $seen"
    [ -z "$first" ] || [ "$seen" = "$first" ] || fail "two drops of one picture gave $first and $seen"
    first=$seen
    expect_fixed "drop $drop of one picture"
done
shoot dropped

# QUIT stands at client 8600 by 2760 twips in this window.
click_at $((573 + 44)) $((quit_top + 16))
wait_for "the program to end after QUIT" program_ended
wait "$app" || fail "the program ended with status $? after QUIT"
app=""
