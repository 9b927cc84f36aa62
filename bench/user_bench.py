#!/usr/bin/env python3
"""What a user sees, measured side by side on one X server in one interleaved run.

Start-up: the game with a sound device, the game without one and a bare Qt window with as
many widgets, in turn, round after round: the first painted frame and the resident memory
2 s after the start. Drops: three generated pictures dragged onto the game, from the
release of the button to the board on screen, against QImageReader's decode of the same
file, with the game's peak memory. Idle: wake-ups of the game's threads over 10 s once its
last sound has ended. Prints medians and the ratios of the goals.

With --previous PROGRAM, an earlier build of the game runs alongside in every part.

Usage: user_bench.py [--build DIR] [--rounds N] [--parts start,idle,drop] [--previous PROGRAM]
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNTIME_DIR = tempfile.mkdtemp(prefix="quillorn-bench-")
START_SCREEN = (1024, 768)
DROP_SCREEN = (6400, 4800)  # wide enough for the board of a 4000 by 3000 picture
MARK = "FF00FF"  # the flat colour at the middle of every dropped picture
PICTURES = [  # name, width, height
    ("photo-1280x960.jpg", 1280, 960),
    ("photo-4000x3000.jpg", 4000, 3000),
    ("scan-2184x2184.png", 2184, 2184),
]


class Xvfb:
    def __init__(self, width, height):
        self.size = (width, height)
        self.centre = (width // 2, height // 2)
        self.start()

    def start(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            self.display = ":" + display.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def measure(self, measurement, attempts=3):
        """Runs a measurement, again on a fresh server when the server or a program went away."""
        for attempt in range(attempts):
            if self.process.poll() is not None:
                self.start()
            try:
                return measurement()
            except (RuntimeError, subprocess.CalledProcessError, OSError, ValueError, TypeError) as error:
                print(f"user_bench: measuring again after: {error}", file=sys.stderr)
                if attempt == attempts - 1:
                    raise


class Tools:
    def __init__(self, build, previous):
        self.game = os.path.join(build, "quillorn")
        self.previous = previous
        self.bare = os.path.join(build, "bench", "bare_window")
        self.watch = os.path.join(build, "bench", "frame_watch")
        self.decode = os.path.join(build, "bench", "decode_time")
        self.target = os.path.join(build, "bench", "drop_target")
        self.drag = os.path.join(build, "tests", "drag_source")
        for tool in (self.game, self.bare, self.watch, self.decode, self.target, self.drag):
            if not os.access(tool, os.X_OK):
                sys.exit(f"user_bench: {tool} is not built")


def status(pid, field):
    """A field of /proc/PID/status in kB, or None once the process is gone."""
    try:
        with open(f"/proc/{pid}/status") as lines:
            for line in lines:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def context_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as lines:
            for line in lines:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


class Started:
    """A program started by frame_watch, which times its first painted frame and reaps it."""

    def __init__(self, tools, display, program, rectangle, environment):
        self.began = time.monotonic()
        self.watcher = subprocess.Popen([tools.watch, "start", *map(str, rectangle), *program],
                                        env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        line = self.watcher.stdout.readline().split()
        if len(line) != 2:
            self.watcher.wait(timeout=10)
            raise RuntimeError(f"{program[0]} did not start under {display}")
        self.pid = int(line[0])
        self.first_paint_ms = float(line[1])
        if self.first_paint_ms < 0:
            self.stop()
            raise RuntimeError(f"{program[0]} painted nothing")

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.watcher.wait(timeout=10)


def environment(display, sound):
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("ALSA_CONFIG_PATH", None)
    env.setdefault("XDG_RUNTIME_DIR", RUNTIME_DIR)
    if sound == "device":
        env["ALSA_CONFIG_PATH"] = os.path.join(HERE, "..", "tests", "sound", "null-device.conf")
        env["SDL_AUDIODRIVER"] = "dummy"  # an earlier build played through SDL
    elif sound == "none" and os.path.exists("/dev/snd"):
        env["ALSA_CONFIG_PATH"] = os.path.join(HERE, "no-sound-device.conf")
    return env


def middle(screen, size=16):
    return (screen.centre[0] - size // 2, screen.centre[1] - size // 2, size, size)


def start_once(tools, screen, program, sound):
    """The first painted frame in milliseconds and the resident memory in MB at 2 s."""
    started = Started(tools, screen.display, program, middle(screen, 64), environment(screen.display, sound))
    try:
        time.sleep(max(0.0, started.began + 2.0 - time.monotonic()))
        return started.first_paint_ms, status(started.pid, "VmRSS") / 1024
    finally:
        started.stop()


def start_up(tools, rounds):
    screen = Xvfb(*START_SCREEN)
    runs = {"game, sound device": ([tools.game], "device"),
            "game, no sound device": ([tools.game], "none"),
            "bare Qt window": ([tools.bare], "device")}
    if tools.previous:
        runs["previous game, sound device"] = ([tools.previous], "device")
        runs["previous game, no device"] = ([tools.previous], "none")
    paint = {name: [] for name in runs}
    rss = {name: [] for name in runs}
    try:
        for _ in range(rounds):
            for name, (program, sound) in runs.items():
                first_paint, resident = screen.measure(lambda: start_once(tools, screen, program, sound))
                paint[name].append(first_paint)
                rss[name].append(resident)
    finally:
        screen.close()
    return paint, rss


def idle_once(tools, screen, program, click_reset):
    started = Started(tools, screen.display, [program], middle(screen, 64), environment(screen.display, "device"))
    try:
        if click_reset:
            # RESET: client 360,24 of the centred 469 by 268 window; it plays "but".
            subprocess.run([tools.watch, "click", str(screen.centre[0] - 234 + 404), str(screen.centre[1] - 134 + 40)],
                           env=environment(screen.display, "device"), check=True)
        time.sleep(2.0)
        before = context_switches(started.pid)
        time.sleep(10.0)
        return context_switches(started.pid) - before
    finally:
        started.stop()


def idle(tools):
    """Wake-ups over 10 s, the game's after a click has played a sound to its end."""
    screen = Xvfb(*START_SCREEN)
    counts = {}
    try:
        programs = {"game": tools.game, "bare Qt window": tools.bare}
        if tools.previous:
            programs["previous game"] = tools.previous
        for name, program in programs.items():
            counts[name] = screen.measure(lambda: idle_once(tools, screen, program, name != "bare Qt window"))
    finally:
        screen.close()
    return counts


def make_pictures(folder):
    paths = []
    for name, width, height in PICTURES:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            left, top = width * 35 // 100, height * 35 // 100
            subprocess.run(["convert", "-size", f"{width}x{height}", "-seed", "1", "plasma:fractal",
                            "-fill", "#" + MARK, "-draw", f"rectangle {left},{top} {width - left},{height - top}",
                            "-quality", "90", path], check=True)
        paths.append((path, width, height))
    return paths


def window_size(display, pid):
    """The client size of the program's top-level window."""
    env = dict(os.environ, DISPLAY=display)
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."], env=env,
                             capture_output=True, text=True).stdout.split()
    sizes = []
    for window in windows:
        info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True).stdout
        sizes.append((int(re.search(r"Width: (\d+)", info).group(1)), int(re.search(r"Height: (\d+)", info).group(1))))
    return max(sizes, key=lambda size: size[0] * size[1])


def drop_once(tools, screen, program, path):
    """Drops the file on the program: milliseconds to the board on screen, peak MB, window size."""
    env = environment(screen.display, "device")
    receiver = Started(tools, screen.display, program, middle(screen, 64), env)
    source = Started(tools, screen.display, [tools.drag, path], (20, 20, 40, 40), env)
    try:
        with open(f"/proc/{receiver.pid}/clear_refs", "w") as refs:
            refs.write("5")  # the peak starts again from here
        resident = status(receiver.pid, "VmRSS")
        # The drag source's reports of its steps (after frame_watch's own line) drive the drag.
        watched = subprocess.run(
            [tools.watch, "drop", "60", "60", *map(str, screen.centre), *map(str, middle(screen)), MARK],
            env=env, stdin=source.watcher.stdout, capture_output=True, text=True, check=True)
        shown = float(watched.stdout)
        if shown < 0:
            raise RuntimeError(watched.stderr.strip() or f"the dropped picture never showed in {program[0]}")
        peak = (status(receiver.pid, "VmHWM") - resident) / 1024
        return shown, peak, window_size(screen.display, receiver.pid)
    finally:
        source.stop()
        receiver.stop()


def drops(tools, rounds, folder):
    """The game's drop against the bare decode and against a bare Qt window doing the same."""
    screen = Xvfb(*DROP_SCREEN)
    results = {}
    try:
        for _ in range(rounds):
            for path, width, height in make_pictures(folder):
                entry = results.setdefault(os.path.basename(path), {
                    "decode": [], "game": [], "bare": [], "peak": [], "bare peak": [], "previous": [], "previous peak": [],
                    "picture": width * height * 4 / 2**20, "window": 0})
                entry["decode"].append(float(subprocess.run(
                    [tools.decode, path], capture_output=True, text=True, check=True).stdout))
                shown, peak, window = screen.measure(lambda: drop_once(tools, screen, [tools.game], path))
                entry["game"].append(shown)
                entry["peak"].append(peak)
                entry["window"] = window[0] * window[1] * 4 / 2**20
                shown, peak, _ = screen.measure(
                    lambda: drop_once(tools, screen, [tools.target, f"{window[0]}x{window[1]}"], path))
                entry["bare"].append(shown)
                entry["bare peak"].append(peak)
                if tools.previous:
                    shown, peak, _ = screen.measure(lambda: drop_once(tools, screen, [tools.previous], path))
                    entry["previous"].append(shown)
                    entry["previous peak"].append(peak)
    finally:
        screen.close()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--pictures", default=None, help="folder for the generated pictures")
    parser.add_argument("--previous", default=None, help="an earlier build of the game to run alongside")
    parser.add_argument("--parts", default="start,idle,drop", help="which of start, idle and drop to run")
    args = parser.parse_args()
    tools = Tools(os.path.abspath(args.build), args.previous and os.path.abspath(args.previous))
    folder = args.pictures or os.path.join(os.path.abspath(args.build), "bench", "pictures")
    os.makedirs(folder, exist_ok=True)

    print(f"{os.cpu_count()} cores, {cpu_model()}, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, "
          f"{args.rounds} interleaved rounds, medians")
    parts = args.parts.split(",")
    if "start" in parts:
        report_start_up(*start_up(tools, args.rounds))
    if "idle" in parts:
        report_idle(idle(tools))
    if "drop" in parts:
        report_drops(drops(tools, args.rounds, folder))


def report_start_up(paint, rss):
    median = statistics.median
    bare = "bare Qt window"
    print("\n1. Start-up                     first paint   ratio    RSS at 2 s   ratio")
    for name in paint:
        print(f"   {name:26} {median(paint[name]):8.0f} ms {median(paint[name]) / median(paint[bare]):6.2f}x"
              f" {median(rss[name]):9.1f} MB {median(rss[name]) / median(rss[bare]):6.2f}x")


def report_idle(counts):
    print("\n2. Idle, context switches over 10 s once the last sound has ended")
    for name, count in counts.items():
        print(f"   {name:26} {count:8d}")


def report_drops(results):
    median = statistics.median
    print("\n3. Drop to board on screen   game    decode  ratio   bare Qt drop  ratio   peak memory  decoded+window+10%")
    for name, entry in results.items():
        game, decode, bare = median(entry["game"]), median(entry["decode"]), median(entry["bare"])
        bound = (entry["picture"] + entry["window"]) * 1.1
        print(f"   {name:22} {game:6.0f} ms {decode:5.0f} ms {game / decode:5.2f}x {bare:8.0f} ms {game / bare:6.2f}x"
              f" {median(entry['peak']):8.0f} MB {bound:8.0f} MB ({median(entry['peak']) / bound:.2f}x;"
              f" bare Qt {median(entry['bare peak']):.0f} MB)")
        if entry["previous"]:
            previous = median(entry["previous"])
            print(f"   {'  previous game':22} {previous:6.0f} ms {decode:5.0f} ms {previous / decode:5.2f}x"
                  f" {'':24} {median(entry['previous peak']):8.0f} MB")


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown CPU"


if __name__ == "__main__":
    main()
