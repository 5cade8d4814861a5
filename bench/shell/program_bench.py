#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lateness of bells and idle cost of the running program.

Starts the built window program `tintora` (offscreen) and then the background service
`tintora-service`, each on a private PulseAudio server with a bell file of one-time bells a few
seconds apart (a soak with --bells 200), and measures for each bell:
  hand-over: its moment -> the player's "Playing scheduled event" log line (millisecond stamps);
  sound:     its moment -> the first audible sample at the default null sink, read from the sink's
             monitor in 5 ms blocks (a block's arrival time minus its unplayed part; the monitor's
             own delay makes this figure an upper bound).
It counts the bells logged, heard, early (logged before their second) and doubled (logged twice),
and the resident memory at the first bell and after the last. Then starts it (the window hidden)
with nothing due and samples CPU time and resident memory over a minute.

  bench/shell/program_bench.py [BUILD_DIR] [--program window|service|both] [--bells N]
                               [--gap SECONDS] [--idle SECONDS]
"""
import argparse, datetime, os, re, shutil, struct, subprocess, sys, tempfile, threading, time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SANDBOX = os.path.join(TOP, "tests", "fixtures", "audio-sandbox")
RATE = 48000
THRESHOLD = 328  # -40 dBFS in s16


def bell_block(number, moment, wav):
    hour12 = moment.hour % 12 or 12
    ampm = "AM" if moment.hour < 12 else "PM"
    fields = [
        ("AlName", f"Bell {number}"), ("enabled", "0"), ("AlType", "0"),
        ("AlTime", f"{hour12:02d}:{moment.minute:02d}:{moment.second:02d}{ampm}"),
        ("AlStartDate", f"{moment.month}/{moment.day}/{moment.year}"), ("AlEndType", "0"),
        ("AlXTimes", "0"), ("AlEndDate", "12/30/1899"), ("AlEndTime", "12:00:00AM"),
        ("AlWeekdaynum", "0"), ("AlWeekdays", ""), ("AlMDay", "0"), ("AlDayCount", "0"),
        ("AlXMin", "0"), ("AlXHours", "0"), ("AlXDays", "1"), ("AlXYears", "0"),
        ("AlXWeeks", "0"), ("AlMType", "0"), ("AlMonthdaynum", "0"), ("AlMonthDays", ""),
        ("AlMWeekdaynum", "0"), ("AlMWeekdays", ""), ("AlMWeekDWNum", "0"), ("AlMWeekDW", ""),
    ]
    lines = [f"[Alarm {number}]"] + [f"{k}={v}" for k, v in fields]
    lines += ["[Alarm Days]", "[Music Settings]", f"wavfile={wav}", "wavtype=0", "reptimes=0"]
    return lines


def start_sandbox(folder):
    env = dict(os.environ, AUDIO_SANDBOX_DIR=folder)
    out = subprocess.run([SANDBOX, "start"], env=env, capture_output=True, text=True, check=True)
    for line in out.stdout.splitlines():
        m = re.match(r"export (\w+)='([^']*)'", line)
        if m:
            env[m.group(1)] = m.group(2)
    return env


class Onsets(threading.Thread):
    """Wall-clock moments at which the sink's monitor turns from silence to sound."""

    def __init__(self, env):
        super().__init__(daemon=True)
        self.proc = subprocess.Popen(
            ["parec", "-d", "office.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=5"], env=env, stdout=subprocess.PIPE)
        self.onsets, self.silent_blocks = [], 100

    def run(self):
        block = RATE // 200 * 2  # 5 ms of mono s16
        while True:
            data = self.proc.stdout.read(block)
            arrived = time.time()
            if not data:
                return
            samples = struct.unpack(f"<{len(data) // 2}h", data)
            loud = next((i for i, s in enumerate(samples) if abs(s) > THRESHOLD), None)
            if loud is None:
                self.silent_blocks += 1
                continue
            if self.silent_blocks >= 20:  # 100 ms of silence before: a new sound
                self.onsets.append(arrived - (len(samples) - loud) / RATE)
            self.silent_blocks = 0

    def stop(self):
        self.proc.terminate()


def log_lines(appdir):
    text = ""
    logs = os.path.join(appdir, "logs")
    for name in sorted(os.listdir(logs)) if os.path.isdir(logs) else []:
        with open(os.path.join(logs, name), encoding="utf-8-sig") as f:
            text += f.read()
    return text


def stats(values):
    values = sorted(values)
    if not values:
        return "no values"
    pick = lambda q: values[min(len(values) - 1, int(q * len(values)))]
    return (f"n={len(values)} min={values[0]:.1f} median={pick(0.5):.1f} p90={pick(0.9):.1f} "
            f"max={values[-1]:.1f} ms")


def program_env(base, folder):
    env = dict(base, TINTORA_APPDIR=os.path.join(folder, "app") + "/",
               XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_CONFIG_DIRS=os.path.join(folder, "etc"),
               XDG_DATA_HOME=os.path.join(folder, "data"),
               XDG_RUNTIME_DIR=os.path.join(folder, "run"), QT_QPA_PLATFORM="offscreen")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    os.makedirs(env["TINTORA_APPDIR"], exist_ok=True)
    return env


def write_bells(appdir, moments, wav):
    lines = ["[Alarm Info]", "Version=1.10", "allowWake=1", "gExCnt=0", f"Alarm Count={len(moments)}"]
    for i, moment in enumerate(moments, 1):
        lines += bell_block(i, moment, wav)
    with open(os.path.join(appdir, "tnfile.ini"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(next(l for l in f if l.startswith("VmRSS")).split()[1])


def lateness(program, env, work, count, gap):
    folder = os.path.join(work, "bells-" + os.path.basename(program))
    penv = program_env(env, folder)
    wav = os.path.join(work, "bell.wav")
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", wav, "synth", "0.3", "sine", "880",
                    "vol", "0.5"], check=True)
    first = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=8)
    moments = [first + datetime.timedelta(seconds=gap * i) for i in range(count)]
    write_bells(penv["TINTORA_APPDIR"], moments, wav)
    onsets = Onsets(env)
    onsets.start()
    proc = subprocess.Popen([program], env=penv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep((first - datetime.datetime.now()).total_seconds() - 1)
    rss_start = rss_kib(proc.pid)
    time.sleep((moments[-1] - datetime.datetime.now()).total_seconds() + 2)
    rss_end = rss_kib(proc.pid)
    proc.terminate()
    proc.wait(20)
    onsets.stop()
    stamps = [datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S.%f") for m in re.finditer(
        r"\[([^\]]+)\] Message: Playing scheduled event", log_lines(penv["TINTORA_APPDIR"]))]
    handover, sound, early, doubled = [], [], 0, 0
    for moment in moments:
        # The log lines of this bell: from half a second before it to the next bell.
        mine = [(s - moment).total_seconds() * 1000 for s in stamps
                if moment - datetime.timedelta(seconds=0.5) <= s < moment + datetime.timedelta(seconds=gap - 0.5)]
        if mine:
            early += mine[0] < 0
            doubled += len(mine) > 1
            handover.append(mine[0])
        at = moment.timestamp()
        heard = [(o - at) * 1000 for o in onsets.onsets if at - 0.5 <= o < at + gap - 0.5]
        if heard:
            sound.append(heard[0])
    print(f"bells: {count}, {gap} s apart; logged: {len(handover)}; heard: {len(sound)}; "
          f"early: {early}; doubled: {doubled}")
    print(f"moment -> hand-over to the player: {stats(handover)}")
    print(f"moment -> first sound at the sink:  {stats(sound)}")
    print(f"resident memory at the first bell {rss_start / 1024:.1f} MiB, after the last "
          f"{rss_end / 1024:.1f} MiB")


def idle(command, env, work, seconds):
    folder = os.path.join(work, "idle-" + os.path.basename(command[0]))
    penv = program_env(env, folder)
    later = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(hours=3)
    write_bells(penv["TINTORA_APPDIR"], [later], "/nonexistent.wav")
    proc = subprocess.Popen(command, env=penv, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(5)
    tick = os.sysconf("SC_CLK_TCK")

    def cpu():
        with open(f"/proc/{proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / tick

    start_cpu, start = cpu(), time.time()
    peak = rss_kib(proc.pid)
    while time.time() - start < seconds:
        time.sleep(1)
        peak = max(peak, rss_kib(proc.pid))
    used = cpu() - start_cpu
    elapsed = time.time() - start
    print(f"idle for {elapsed:.0f} s: CPU {used:.2f} s ({100 * used / elapsed:.2f} %), "
          f"resident memory {rss_kib(proc.pid) / 1024:.1f} MiB (peak {peak / 1024:.1f} MiB)")
    proc.terminate()
    proc.wait(20)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.environ.get("TINTORA_BUILD_DIR", os.path.join(TOP, "build")))
    parser.add_argument("--program", choices=["window", "service", "both"], default="both")
    parser.add_argument("--bells", type=int, default=36)
    parser.add_argument("--gap", type=int, default=3)  # whole seconds, as the bell file stores them
    parser.add_argument("--idle", type=float, default=60)
    args = parser.parse_args()
    sys.stdout.reconfigure(line_buffering=True)
    # The window is measured hidden ("startup"), as it runs at logon.
    runs = {"window": ("tintora", ["startup"]), "service": ("tintora-service", [])}
    chosen = ["window", "service"] if args.program == "both" else [args.program]
    for name in chosen:
        program = os.path.join(args.build, "bin", runs[name][0])
        if not os.access(program, os.X_OK):
            sys.exit(f"no program at {program}: build first")
    work = tempfile.mkdtemp(prefix="tintora-bench-")
    env = start_sandbox(os.path.join(work, "audio"))
    try:
        for name in chosen:
            program = os.path.join(args.build, "bin", runs[name][0])
            print(f"== {runs[name][0]}")
            lateness(program, env, work, args.bells, args.gap)
            idle([program] + runs[name][1], env, work, args.idle)
    finally:
        subprocess.run([SANDBOX, "stop"], env=env)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
