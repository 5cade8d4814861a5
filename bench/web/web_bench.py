#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page's speed and cost: the Status and Bells pages for 1,000 bells over loopback (p50,
# p95), a login (its Argon2id check), and the background service's idle CPU and memory with the web
# page off and on.
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import web_e2e_test as e2e  # noqa: E402  (the test's private world: folders, sound server, bus)

BELLS = 1000
REQUESTS = int(os.environ.get("WEB_BENCH_REQUESTS", "200"))
IDLE_SECONDS = int(os.environ.get("WEB_BENCH_IDLE_SECONDS", "30"))
LOGINS = 20


def bell_file(sound):
    """1,000 daily bells, one a minute from 06:00, as the bell file writes them."""
    text = "[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=%d\r\n" % BELLS
    for n in range(1, BELLS + 1):
        minutes = 6 * 60 + n
        hour, minute = divmod(minutes % (24 * 60), 60)
        text += ("[Alarm %d]\r\nAlName=Bell %d\r\nenabled=0\r\nAlType=0\r\n"
                 "AlTime=%02d:%02d:00%s\r\nAlStartDate=1/1/2025\r\nAlEndType=1\r\nAlXTimes=0\r\n"
                 "AlEndDate=12/30/1899\r\nAlEndTime=12:00:00AM\r\nAlWeekdaynum=0\r\n"
                 "AlWeekdays=\r\nAlMDay=0\r\nAlDayCount=0\r\nAlXMin=0\r\nAlXHours=0\r\n"
                 "AlXDays=1\r\nAlXYears=0\r\nAlXWeeks=0\r\nAlMType=0\r\nAlMonthdaynum=0\r\n"
                 "AlMonthDays=\r\nAlMWeekdaynum=0\r\nAlMWeekdays=\r\nAlMWeekDWNum=0\r\n"
                 "AlMWeekDW=\r\n[Alarm Days]\r\n[Music Settings]\r\nwavfile=%s\r\nwavtype=0\r\n"
                 "reptimes=0\r\n") % (n, n, (hour % 12) or 12, minute, "AM" if hour < 12 else "PM",
                                     sound)
    return text


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def cpu_and_memory(pid, seconds):
    """CPU per cent of one core over `seconds`, and the resident memory at the end (MiB)."""
    def ticks():
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    start, began = ticks(), time.monotonic()
    time.sleep(seconds)
    used = (ticks() - start) / os.sysconf("SC_CLK_TCK")
    with open("/proc/%d/status" % pid) as f:
        rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
    return 100 * used / (time.monotonic() - began), rss / 1024


def main():
    service = e2e.Service()
    try:
        sound = os.path.join(service.app, "sounds", "bell.wav")
        e2e.write_tone(sound, 1.0)
        with open(os.path.join(service.app, "tnfile.ini"), "w", newline="") as f:
            f.write(bell_file(sound))
        added = service.cli("web-user", "add", "bench", stdin="bench-password\n")
        assert added.returncode == 0, added.stderr

        # Off: the service as it was before the web page.
        service.process = e2e.subprocess.Popen([e2e.SERVICE], env=service.env,
                                               stdout=e2e.subprocess.DEVNULL,
                                               stderr=e2e.subprocess.DEVNULL)
        service.wait_for_log("Background service started")
        time.sleep(3)
        off = cpu_and_memory(service.process.pid, IDLE_SECONDS)
        service.process.terminate()
        service.process.wait(timeout=30)

        enabled = service.cli("web", "enable", "--listen", "127.0.0.1:%d" % service.port)
        assert enabled.returncode == 0, enabled.stderr
        service.start()
        time.sleep(3)
        on = cpu_and_memory(service.process.pid, IDLE_SECONDS)

        # A login checks an Argon2id hash on the service's event loop: how long that holds it.
        logins = []
        for _ in range(LOGINS):
            client = e2e.Https(service)
            began = time.perf_counter()
            assert client.login("bench", "bench-password") == 303
            logins.append((time.perf_counter() - began) * 1000)
        assert "Bell %d<" % BELLS in client.request("GET", "/bells")[1], "the bells were not read"
        figures = {}
        for page in ("/", "/bells"):
            times = []
            for _ in range(REQUESTS):
                began = time.perf_counter()
                answer, body = client.request("GET", page)
                times.append((time.perf_counter() - began) * 1000)
                assert answer.status == 200 and len(body) > 1000, (answer.status, body[:200])
            figures[page] = times
        after = cpu_and_memory(service.process.pid, IDLE_SECONDS)

        print("Web page, %d bells, %d requests each over HTTPS on loopback "
              "(new connection per request):" % (BELLS, REQUESTS))
        for page, name in (("/", "Status"), ("/bells", "Bells")):
            times = figures[page]
            print("  %-7s p50 %6.1f ms   p95 %6.1f ms   max %6.1f ms" % (
                name, percentile(times, 50), percentile(times, 95), max(times)))
        print("  Login   p50 %6.1f ms   p95 %6.1f ms   (%d logins)" % (
            percentile(logins, 50), percentile(logins, 95), LOGINS))
        print("Service idle for %d s (CPU of one core, resident memory):" % IDLE_SECONDS)
        print("  web page off                 %5.2f %%   %6.1f MiB" % off)
        print("  web page on                  %5.2f %%   %6.1f MiB" % on)
        print("  web page on, after the pages %5.2f %%   %6.1f MiB" % after)
    finally:
        service.close()


if __name__ == "__main__":
    main()
