#!/usr/bin/env python3
"""What the real window costs, beside a peer on the same virtual display.

Starts Xvfb (1920 x 1200) and a private PulseAudio server with a null sink that every
program plays into, then, round after round, runs Tamboro and the peer one after the other
(each alone on the sound server, so its share of the server is its own) through the same
phases:

  idle    the main screen (the peer: stopped), nothing touched
  hear    hear it playing on the main screen (the peer: its metronome playing)
  drag    a finger dragging a spinner up and down (the peer: idle)
  play    play-along at 1/16 (the peer: its metronome playing)

and prints, per phase, the median over the rounds of: CPU share of one core of the program
and of the sound server, wakeups a second (voluntary context switches of every thread of
the program; involuntary ones, preemptions on a loaded machine, are counted apart; the log
names the threads that wake most), frames drawn and late (from `tamboro --frame-stats` when the build has it),
resident memory, the GL driver, and the ratios of Tamboro to the peer.

  bench/window_cost.py [--tamboro build/release/desktop/tamboro] [--peer gtick|hydrogen|none]...
                       [--rounds 2] [--idle 20] [--hear 15] [--drag 10] [--play 60]

Needs Xvfb, xdotool and pulseaudio (and the peers, gtick and Hydrogen by default, installed
with apt-get when missing and root; each skipped with a line otherwise; Hydrogen plays one of
its demo songs). Hydrogen's play key does not reach it on a display without a window
manager (neither a sent key nor a focused one was seen to start it), so its rows are of it
open and stopped, its output running: a peer at rest, not a peer playing. CPU figures are disturbed by whatever else the
machine runs: the programs run interleaved, so compare within one run.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")
SCREEN = (1920, 1200)

# Main-screen and play-along controls, as fractions of the picture from its top-left.
HEAR_IT = (0.2667, 0.85)
PLAY_ALONG = (0.2667, 0.9375)
PLAY = (0.5, 0.925)
SPINNER = (0.38, 0.40)

PEER_PACKAGES = {"gtick": "gtick", "hydrogen": "hydrogen"}
HYDROGEN_SONG = "/usr/share/hydrogen/data/demo_songs/GM_kit_demo1.h2song"


def log(text):
    print(text, file=sys.stderr, flush=True)


# --- /proc readings ---------------------------------------------------------------------


def cpu_ticks(pid):
    try:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime, every thread
    except (OSError, IndexError):
        return 0


def context_switches(pid, kinds=("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
    """Context switches of each thread of `pid`, by thread id: by default both kinds; a
    wakeup is a voluntary one (the thread slept), an involuntary one is a preemption, which
    a loaded machine adds."""
    counts = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return counts
    for task in tasks:
        try:
            total = 0
            for line in Path(f"/proc/{pid}/task/{task}/status").read_text().splitlines():
                if line.startswith(kinds):
                    total += int(line.split()[1])
            counts[task] = total
        except OSError:
            pass
    return counts


def switches_since(start, end):
    # Threads that started meanwhile count whole; those that ended meanwhile are lost.
    return sum(count - start.get(task, 0) for task, count in end.items())


def thread_names(pid):
    names = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return names
    for task in tasks:
        try:
            names[task] = Path(f"/proc/{pid}/task/{task}/comm").read_text().strip()
        except OSError:
            pass
    return names


def switches_by_name(start, end, names):
    """Context switches between two readings, summed over the threads of each name."""
    totals = {}
    for task, count in end.items():
        name = names.get(task, "?")
        totals[name] = totals.get(name, 0) + count - start.get(task, 0)
    return totals


def busiest_descendant(pid):
    """The process under `pid` with the most threads, else `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                parent = int(Path(f"/proc/{entry}/stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    family, queue = [pid], [pid]
    while queue:
        for child in children.get(queue.pop(), []):
            family.append(child)
            queue.append(child)
    return max(family[1:] or family, key=lambda member: len(os.listdir(f"/proc/{member}/task"))
               if os.path.exists(f"/proc/{member}/task") else 0)


def rss_mb(pid):
    try:
        pages = int(Path(f"/proc/{pid}/statm").read_text().split()[1])
        return pages * PAGE / 1e6
    except (OSError, IndexError):
        return 0.0


class Sample:
    def __init__(self, pid, server):
        self.pid, self.server = pid, server
        self.time = time.monotonic()
        self.cpu = cpu_ticks(pid)
        self.server_cpu = cpu_ticks(server)
        self.switches = context_switches(pid)
        self.wakeups = context_switches(pid, ("voluntary_ctxt_switches",))
        self.names = thread_names(pid)

    def since(self, start):
        seconds = self.time - start.time
        return {
            "cpu": 100.0 * (self.cpu - start.cpu) / CLOCK_TICKS / seconds,
            "server": 100.0 * (self.server_cpu - start.server_cpu) / CLOCK_TICKS / seconds,
            "switches": switches_since(start.switches, self.switches) / seconds,
            "wakeups": switches_since(start.wakeups, self.wakeups) / seconds,
            "threads": {name: count / seconds for name, count in switches_by_name(
                start.wakeups, self.wakeups, {**start.names, **self.names}).items()},
            "rss": rss_mb(self.pid),
            "start": start.time,
            "end": self.time,
        }


# --- the display, the sound server, input -------------------------------------------------


class Desktop:
    def __init__(self, folder):
        self.folder = folder
        self.runtime = folder / "run"
        self.runtime.mkdir(mode=0o700)
        self.env = dict(os.environ)
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_MUSIC_DIR",
                     "XDG_CACHE_HOME"):
            path = folder / name.lower()
            path.mkdir()
            self.env[name] = str(path)
        self.env["XDG_RUNTIME_DIR"] = str(self.runtime)
        self.processes = []

    def start(self):
        # Xvfb picks a free display itself and says which on the pipe.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as answer:
            line = answer.readline().strip()
        if not line.isdigit():
            raise SystemExit("window_cost: Xvfb did not start")
        display = int(line)
        self.env["DISPLAY"] = f":{display}"
        socket = self.runtime / "pulse.sock"
        pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disallow-exit", "-L", "module-null-sink sink_name=bench",
             "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(pulse)
        self.server = pulse.pid
        self.env["PULSE_SERVER"] = f"unix:{socket}"
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        else:
            raise SystemExit("window_cost: the PulseAudio server did not start")

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True).stdout

    def window_of(self, pid, name, timeout=30, visible_only=True):
        # Without a window manager some toolkits' main windows never count as visible.
        visible = ["--onlyvisible"] if visible_only else []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.xdotool("search", *visible, "--name", name).split():
                geometry = self.geometry(window)
                if geometry[2] > 50 and geometry[3] > 50:
                    return window
            time.sleep(0.2)
        raise SystemExit(f"window_cost: no window named {name} of process {pid}")

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.isdigit() else 0
        return (values.get("X", 0), values.get("Y", 0), values.get("WIDTH", 0),
                values.get("HEIGHT", 0))

    def gl_renderer(self):
        if shutil.which("glxinfo") is None:
            return "? (glxinfo not installed)"
        out = subprocess.run(["glxinfo", "-B"], env=self.env, capture_output=True, text=True)
        for line in out.stdout.splitlines():
            if "OpenGL renderer string" in line:
                return line.split(":", 1)[1].strip()
        return "?"


# --- the programs -------------------------------------------------------------------------


class Tamboro:
    name = "Tamboro"

    def __init__(self, desktop, binary, folder):
        self.desktop, self.binary, self.folder = desktop, binary, folder
        self.has_frame_stats = "--frame-stats" in subprocess.run(
            [binary, "--help"], capture_output=True, text=True).stdout

    def start(self, round_number):
        prefs = self.folder / f"prefs-{round_number}.json"
        # A returning player (no tour) who plays along at 1/16 with a hi-hat on every
        # sixteenth.
        player = {"isFtueComplete": True, "metroSpeedStyle": 2, "currentVariationSKU": "SRV01"}
        prefs.write_text(json.dumps({"tamboro-player-data": json.dumps(player)}))
        command = [self.binary, "--prefs", str(prefs), "--no-usage-events"]
        self.stats = self.folder / f"frames-{round_number}.tsv"
        if self.has_frame_stats:
            command += ["--frame-stats", str(self.stats)]
        self.log = open(self.folder / f"tamboro-{round_number}.log", "w")
        self.process = subprocess.Popen(command, env=self.desktop.env, stderr=self.log,
                                        stdout=self.log)
        self.window = self.desktop.window_of(self.process.pid, "^Tamboro$")
        self.pid = self.process.pid
        time.sleep(4.0)  # the loading window, then the main screen settles

    def point(self, fraction):
        x, y, width, height = self.desktop.geometry(self.window)
        # The picture is 9:16, centred in the window.
        picture_w = min(width, height * 9 / 16)
        picture_h = picture_w * 16 / 9
        left = (width - picture_w) / 2
        top = (height - picture_h) / 2
        return int(left + fraction[0] * picture_w), int(top + fraction[1] * picture_h)

    def tap(self, fraction):
        x, y = self.point(fraction)
        self.desktop.xdotool("mousemove", "--window", self.window, x, y, "click", "1")

    def phases(self, durations):
        yield "idle", durations["idle"], None
        self.tap(HEAR_IT)
        yield "hear", durations["hear"], None
        self.tap(HEAR_IT)
        time.sleep(1.0)
        yield "drag", durations["drag"], self.drag
        time.sleep(1.5)
        self.tap(PLAY_ALONG)
        time.sleep(1.5)
        self.tap(PLAY)
        yield "play", durations["play"], None
        self.tap(PLAY)

    def drag(self, seconds):
        x, y = self.point(SPINNER)
        _, _, _, height = self.desktop.geometry(self.window)
        reach = int(height * 0.12)
        steps = ["mousemove", "--window", self.window, x, y, "mousedown", "1"]
        frames = int(seconds * 60)
        for frame in range(frames):
            # Up and down by a panel and a half, once a second.
            phase = (frame % 60) / 60.0
            offset = int(reach * (1 - abs(2 * phase - 1)))
            steps += ["mousemove", "--window", self.window, x, y - offset, "sleep", "0.0166"]
        steps += ["mouseup", "1"]
        self.desktop.xdotool(*steps)

    def frames_between(self, start, end):
        if not self.has_frame_stats or not self.stats.exists():
            return None
        drawn = late = 0
        for line in self.stats.read_text().splitlines()[1:]:
            fields = line.split("\t")
            if len(fields) < 6:
                continue
            when = float(fields[0])
            if start <= when < end:
                drawn += 1
                late += fields[5] == "1"
        return drawn, late

    def renderer(self):
        self.log.flush()
        for line in (self.folder / self.log.name).read_text().splitlines():
            if "Window renderer" in line:
                return line.split("Window renderer", 1)[1].strip(" :")
        return None

    def stop(self):
        self.desktop.xdotool("key", "--window", self.window, "Escape")
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


class Peer:
    def __init__(self, desktop, name, folder):
        self.desktop, self.name, self.folder = desktop, name, folder

    def start(self, round_number):
        self.log = open(self.folder / f"{self.name}-{round_number}.log", "w")
        # Hydrogen plays a demo song of its own through the same sound server.
        command = [self.name] if self.name == "gtick" else [
            self.name, "--nosplash", "-d", "pulseaudio", "-s", HYDROGEN_SONG]
        env = dict(self.desktop.env)
        env.setdefault("QT_QPA_PLATFORM", "xcb")
        # A session of its own: Hydrogen's watcher signals its whole process group when its
        # child ends, which would take this script down too.
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log,
                                        start_new_session=True)
        title = "GTick" if self.name == "gtick" else "^Hydrogen .* - "
        self.window = self.desktop.window_of(self.process.pid, title, timeout=60,
                                             visible_only=self.name == "gtick")
        # Hydrogen's process watches over a child that is the program itself.
        self.pid = busiest_descendant(self.process.pid)
        for _ in range(100):
            if self.name != "hydrogen" or self.pid != self.process.pid:
                break
            time.sleep(0.2)
            self.pid = busiest_descendant(self.process.pid)
        time.sleep(4.0)

    def toggle(self):
        if self.name == "gtick":
            # The Start button, under the meter.
            _, _, width, height = self.desktop.geometry(self.window)
            self.desktop.xdotool("mousemove", "--window", self.window, width // 2,
                                 int(height * 0.86), "click", "1")
        else:
            self.desktop.xdotool("key", "--window", self.window, "space")

    def phases(self, durations):
        yield "idle", durations["idle"], None
        self.toggle()
        yield "hear", durations["hear"], None
        self.toggle()
        yield "drag", durations["drag"], None
        self.toggle()
        yield "play", durations["play"], None
        self.toggle()

    def frames_between(self, start, end):
        return None

    def renderer(self):
        return None

    def stop(self):
        # The program first (Hydrogen's child), and its window gone, before the next round
        # looks for a window of that name.
        if self.pid != self.process.pid:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except OSError:
                pass
            for _ in range(100):
                if not os.path.exists(f"/proc/{self.pid}"):
                    break
                time.sleep(0.1)
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


def ensure_peer(name):
    if name == "none" or shutil.which(name):
        return name if name != "none" else None
    if os.geteuid() == 0 and shutil.which("apt-get"):
        log(f"window_cost: installing {PEER_PACKAGES[name]} with apt-get")
        subprocess.run(["apt-get", "install", "-y", PEER_PACKAGES[name]],
                       stdout=subprocess.DEVNULL)
    if shutil.which(name):
        return name
    log(f"window_cost: {name} is not installed; running without a peer")
    return None


def measure(program, desktop, durations, round_number, shots):
    program.start(round_number)
    results = {}
    for phase, seconds, action in program.phases(durations):
        start = Sample(program.pid, desktop.server)
        if action is not None:
            action(seconds)
        elif shots is not None and seconds > 2:
            time.sleep(2)
            subprocess.run(["import", "-window", "root",
                            str(shots / f"{program.name}-{round_number}-{phase}.png")],
                           env=desktop.env, capture_output=True)
        remaining = seconds - (time.monotonic() - start.time)
        if remaining > 0:
            time.sleep(remaining)
        result = Sample(program.pid, desktop.server).since(start)
        result["frames"] = program.frames_between(result["start"], result["end"])
        results[phase] = result
        log(f"  {program.name} {phase}: {result['cpu']:.1f} % cpu, server "
            f"{result['server']:.1f} %, {result['wakeups']:.0f} wakeups/s, "
            f"{result['rss']:.0f} MB" + (f", frames {result['frames']}" if result["frames"]
                                         else ""))
        busiest = sorted(result["threads"].items(), key=lambda item: -item[1])[:5]
        log("    wakeups/s by thread: " + ", ".join(f"{name} {rate:.0f}" for name, rate in busiest))
    renderer = program.renderer()
    program.stop()
    return results, renderer


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def cell(value, digits=1):
    return "n/a" if value is None else f"{value:.{digits}f}"


def ratio(a, b):
    if a is None or b is None or b <= 0:
        return "n/a"
    return f"{a / b:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tamboro", default="build/release/desktop/tamboro")
    parser.add_argument("--peer", action="append", choices=["gtick", "hydrogen", "none"],
                        help="a peer program (repeat for more; default gtick and hydrogen)")
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--hear", type=float, default=15)
    parser.add_argument("--drag", type=float, default=10)
    parser.add_argument("--play", type=float, default=60)
    parser.add_argument("--keep", help="keep the logs and frame stats in this folder")
    parser.add_argument("--shots", action="store_true",
                        help="with --keep: a screenshot 2 s into each phase (ImageMagick)")
    args = parser.parse_args()

    for tool in ("Xvfb", "xdotool", "pulseaudio", "pactl"):
        if shutil.which(tool) is None:
            raise SystemExit(f"window_cost: needs {tool}")
    binary = str(Path(args.tamboro).resolve())
    peer_names = [name for name in dict.fromkeys(
        ensure_peer(peer) for peer in (args.peer or ["gtick", "hydrogen"])) if name]
    durations = {"idle": args.idle, "hear": args.hear, "drag": args.drag, "play": args.play}

    folder = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="window-cost-"))
    folder.mkdir(parents=True, exist_ok=True)
    desktop = Desktop(Path(tempfile.mkdtemp(prefix="desktop-", dir=folder)))
    desktop.start()
    gl = desktop.gl_renderer()
    programs = [Tamboro(desktop, binary, folder)]
    programs += [Peer(desktop, name, folder) for name in peer_names]
    runs = {program.name: [] for program in programs}
    renderers = set()
    try:
        for round_number in range(args.rounds):
            log(f"window_cost: round {round_number + 1} of {args.rounds}")
            order = programs if round_number % 2 == 0 else list(reversed(programs))
            for program in order:
                results, renderer = measure(program, desktop, durations, round_number,
                                            folder if args.shots and args.keep else None)
                runs[program.name].append(results)
                if renderer:
                    renderers.add(renderer)
    finally:
        desktop.stop()

    print(f"Display {SCREEN[0]} x {SCREEN[1]} (Xvfb), GL: {gl}; Tamboro's renderer: "
          f"{', '.join(sorted(renderers)) or 'not reported'}; {args.rounds} rounds, medians")
    print()
    names = [program.name for program in programs]
    header = "| phase | figure | " + " | ".join(names)
    header += "".join(f" | ratio to {name}" for name in names[1:]) + " |"
    print(header)
    print("|---" * (2 * len(names) + 1) + "|")
    figures = [("cpu", "% of one core", 1), ("server", "sound server, % of one core", 1),
               ("wakeups", "wakeups / s (voluntary switches)", 0),
               ("switches", "all context switches / s", 0), ("rss", "resident MB", 0)]
    for phase in durations:
        for key, label, digits in figures:
            values = [median(r[phase][key] for r in runs[name]) for name in names]
            row = f"| {phase} | {label} | " + " | ".join(cell(v, digits) for v in values)
            row += "".join(f" | {ratio(values[0], value)}" for value in values[1:]) + " |"
            print(row)
        frames = [r[phase]["frames"] for r in runs["Tamboro"] if r[phase]["frames"]]
        if frames:
            seconds = durations[phase]
            drawn = median(f[0] for f in frames)
            late = median(f[1] for f in frames)
            print(f"| {phase} | frames drawn / s (late in all) | {drawn / seconds:.1f} "
                  f"({late:.0f}) |" + " n/a |" * (len(names) - 1) + " |" * (len(names) - 1))
    if args.keep:
        log(f"window_cost: logs and frame stats in {folder}")
    else:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.default_int_handler)
    main()
