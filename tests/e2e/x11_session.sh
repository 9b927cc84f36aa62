# Shared by the end-to-end scripts: a private X server, the game in it, and waits
# that end as soon as the screen shows what they wait for. Sourced, not run.
# Needs: program drag_source assets shots (set by the script that sources it).

# A missing tool is a broken set-up, not a reason to pass.
require_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is missing: scripts/setup-debian.sh installs it" >&2
            exit 1
        fi
    done
}

# Generous: a sanitizer build on a loaded machine starts slowly, and only a failure waits this long.
bound_seconds=${XVFB_GAME_BOUND_SECONDS:-60}

work=$(mktemp -d)
app=""
source=""
xvfb=""
wm=""
window=""
last_seen=""  # what a wait last saw, when it looks at something other than the game window
trap 'kill $app $source $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    echo "$1" >&2
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        echo "the program is running; its windows: $(xwininfo -root -tree 2>/dev/null | grep -i quillorn | tr -s ' ')" >&2
    fi
    [ -z "$window" ] || echo "the window is at $(geometry)" >&2
    [ -z "$last_seen" ] || echo "last seen: $last_seen" >&2
    for log in app source wm xvfb; do
        [ -s "$work/$log.log" ] && { echo "--- $log.log" >&2; tail -n 20 "$work/$log.log" >&2; }
    done
    exit 1
}

# until_done PID COMMAND...: runs COMMAND until it succeeds; status 2 as soon as the
# process PID (when given) has died, since then nothing will change, 1 after the bound.
until_done() {
    watched=$1
    shift
    deadline=$(($(date +%s) + bound_seconds))
    until "$@"; do
        [ -z "$watched" ] || kill -0 "$watched" 2>/dev/null || return 2
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds, or fails the test after
# the bound; at once when the X server has died.
wait_for() {
    what=$1
    shift
    waited=0
    until_done "$xvfb" "$@" || waited=$?
    [ "$waited" -ne 2 ] || fail "the X server died while waiting for $what"
    [ "$waited" -eq 0 ] || fail "waited ${bound_seconds} s for $what"
}

# start_or_fail WHAT NAME TRY: runs the function TRY, which starts WHAT and keeps its
# process id in the variable NAME and its output in NAME.log; once more after a failure,
# and after a second one the test fails as a failure to start WHAT, with its log.
start_or_fail() {
    for attempt in 1 2; do
        "$3" && return 0
        eval "failed_pid=\$$2"
        kill "$failed_pid" 2>/dev/null || true
        eval "$2=''"
        echo "$1 did not start (attempt $attempt of 2); its log:" >&2
        tail -n 20 "$work/$2.log" >&2
        mv "$work/$2.log" "$work/$2.attempt$attempt.log"
    done
    fail "could not start $1"
}

x_server_answers() { xdpyinfo >/dev/null 2>&1; }

# Xvfb picks a free display itself and names it once it listens. -noreset: by default
# it resets when its last client leaves and drops any client that connects meanwhile,
# so a poll that ended just as the window manager or the game connected cut them off.
try_x_server() {
    rm -f "$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    exec 3>&-
    until_done "$xvfb" test -s "$work/display" || return 1
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    until_done "$xvfb" x_server_answers
}
start_x_server() { start_or_fail "the X server" xvfb try_x_server; }

# start_game: the program in the background, its output in app.log.
start_game() {
    # A sanitizer build reports at exit; only the program's own leaks count.
    LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        ALSA_CONFIG_PATH="$(dirname "$0")/../sound/null-device.conf" \
        "$program" >"$work/app.log" 2>&1 &
    app=$!
    window=""
}

program_ended() { ! kill -0 "$app" 2>/dev/null; }

# A window of the game once the X server shows it (an unmapped window takes no clicks).
find_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
find_window() {
    window=$(find_named "Quillorn V1.0")
    [ -n "$window" ]
}

# Prints a window's client geometry as WIDTHxHEIGHT+X+Y.
client_of() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}
geometry() { client_of "$window"; }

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

# box_says LINE: the active message box holds LINE, as it copies its title, text and
# buttons to the clipboard on Ctrl+C. Several boxes share a title; their texts tell them apart.
box_says() {
    xdotool key ctrl+c &&
        last_seen="a box that copies: $(xclip -o -selection clipboard 2>/dev/null | tr '\n' '|')" &&
        xclip -o -selection clipboard 2>/dev/null | grep -qxF "$1"
}

source_says() { grep -qx "$1" "$work/source.log" 2>/dev/null; }

shoot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }

# drag_onto FILE X Y: drags FILE from another program and drops it at X,Y of the screen.
drag_onto() {
    "$drag_source" "$1" >"$work/source.log" 2>&1 &
    source=$!
    wait_for "the drag source to show" find_drag_source
    xdotool mousemove 60 60 mousedown 1
    wait_for "the drag to start" source_says "pressed"
    # Each look at the source moves the pointer by one pixel: the source offers the drop
    # to whatever window is under the pointer when it moves.
    drop_x=$2
    drop_y=$3
    nudge=0
    wait_for "the game to accept the drag" pointer_over_game_accepted
    xdotool mouseup 1
    wait_for "the drop to finish" source_says "finished 1"
    kill $source
    source=""
}
find_drag_source() { xdotool search --onlyvisible --name "drag source" >/dev/null 2>&1; }
pointer_over_game_accepted() {
    nudge=$((1 - nudge))
    xdotool mousemove $((drop_x + nudge)) "$drop_y"
    source_says "accepted"
}
