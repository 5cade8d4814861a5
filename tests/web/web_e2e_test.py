#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page of the real tintora-service on loopback, with a private sound server and session
# bus: driven by Debian's chromium (headless, through chromedriver), and attacked with Python's
# own HTTPS client that trusts only the certificate `tintora-cli web enable` made.
import datetime
import http.client
import math
import os
import re
import shutil
import signal
import socket
import ssl
import hashlib
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import wave

SERVICE = os.environ["TINTORA_SERVICE"]
CLI = os.environ["TINTORA_CLI"]
SANDBOX = os.environ["TINTORA_AUDIO_SANDBOX"]
ADMIN, ADMIN_PASSWORD = "anna", "correct-horse-battery"
VIEWER, VIEWER_PASSWORD = "victor", "viewer-password"
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_tone(path, seconds, frequency=660.0):
    rate = 48000
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for n in range(int(seconds * rate)):
            frames += struct.pack("<h", int(12000 * math.sin(2 * math.pi * frequency * n / rate)))
        out.writeframes(bytes(frames))


class Service:
    """One private world: folders, sound server, session bus, accounts, the running service."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="tintora-web-e2e-")
        self.app = os.path.join(self.dir, "app") + "/"
        self.config = os.path.join(self.dir, "config")
        os.makedirs(os.path.join(self.app, "sounds"))
        os.makedirs(os.path.join(self.dir, "home"))
        self.port = free_port()
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self.env.update(HOME=os.path.join(self.dir, "home"), XDG_CONFIG_HOME=self.config,
                        XDG_DATA_HOME=os.path.join(self.dir, "data"), TINTORA_APPDIR=self.app,
                        TZ="UTC", AUDIO_SANDBOX_DIR=os.path.join(self.dir, "audio"))
        started = subprocess.run([SANDBOX, "start"], env=self.env, capture_output=True, text=True,
                                 check=True).stdout
        for name, value in re.findall(r"export (\w+)='([^']*)'", started):
            self.env[name] = value
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    stdout=subprocess.PIPE, text=True, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        self.process = None

    def cli(self, *arguments, stdin=None):
        return subprocess.run([CLI, *arguments], env=self.env, input=stdin, capture_output=True,
                              text=True, timeout=120)

    def start(self, fake_clock=False):
        """With `fake_clock`, the service's own clock (not the machine's) follows set_clock."""
        env = dict(self.env)
        if fake_clock:
            self.offset = os.path.join(self.dir, "clock-offset")
            self.set_clock(0)
            env.update(LD_PRELOAD=FAKETIME, FAKETIME_TIMESTAMP_FILE=self.offset,
                       FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="1",
                       NO_FAKE_STAT="1")
        self.errors = open(os.path.join(self.dir, "service-stderr.txt"), "w+")
        self.process = subprocess.Popen([SERVICE], env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.errors)
        self.wait_for_log("Web page started on https://127.0.0.1:%d/" % self.port)

    def set_clock(self, seconds):
        """The service's clock, this many seconds ahead of the machine's."""
        with open(self.offset + ".new", "w") as f:
            f.write("%+d\n" % seconds)
        os.rename(self.offset + ".new", self.offset)

    def log_text(self):
        folder = os.path.join(self.app, "logs")
        text = ""
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
        return text

    def wait_for_log(self, line, seconds=30):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if line in self.log_text():
                return
            if self.process and self.process.poll() is not None:
                self.errors.seek(0)
                raise AssertionError("the service ended: " + self.errors.read())
            time.sleep(0.1)
        raise AssertionError("no log line %r in:\n%s" % (line, self.log_text()))

    def record(self, sink, seconds):
        """Starts recording the sink; returns the process and the file it writes."""
        out = os.path.join(self.dir, "record-%s.wav" % time.monotonic_ns())
        return subprocess.Popen([SANDBOX, "record", sink, str(seconds), out], env=self.env), out

    def audible_seconds(self, recording):
        process, out = recording
        process.wait(timeout=120)
        level = subprocess.run([SANDBOX, "level", out], env=self.env, capture_output=True,
                               text=True, check=True).stdout
        return float(re.search(r"audible_s=([\d.]+)", level).group(1))

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
        if hasattr(self, "errors"):
            self.errors.close()
        self.bus.stdout.close()
        self.bus.terminate()
        self.bus.wait(timeout=10)
        subprocess.run([SANDBOX, "stop"], env=self.env, capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)


def set_up_service(test_class, fake_clock=False):
    service = Service()
    test_class.service = service
    try:
        fill_service(service, fake_clock)
    except BaseException:
        service.close()
        raise
    test_class.web = os.path.join(service.config, "Tintora", "web")


def fill_service(service, fake_clock):
    # An empty bell file, as the service would make it.
    with open(os.path.join(service.app, "tnfile.ini"), "w", newline="") as f:
        f.write("[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=0\r\n")
    long_sound = os.path.join(service.app, "sounds", "long.wav")
    write_tone(long_sound, 20)
    write_tone(os.path.join(service.app, "sounds", "short.wav"), 1.0, 880.0)
    service.sounds = sorted(os.listdir(os.path.join(service.app, "sounds")))
    for name, password, role in ((ADMIN, ADMIN_PASSWORD, []), (VIEWER, VIEWER_PASSWORD, ["--viewer"])):
        added = service.cli("web-user", "add", name, *role, stdin=password + "\n")
        assert added.returncode == 0, added.stderr
    enabled = service.cli("web", "enable", "--listen", "127.0.0.1:%d" % service.port)
    assert enabled.returncode == 0, enabled.stderr
    service.fingerprint = re.search(r"fingerprint: ([0-9A-F:]{95})", enabled.stdout).group(1)
    # A daily bell an hour ahead, to be switched off; a long one to ring by hand.
    start = (datetime.datetime.utcnow() + datetime.timedelta(hours=1)).strftime("%Y-%m-%dT%H:%M:00")
    for name, sound, recur in (("Daily", "short.wav", "daily"), ("Long", "long.wav", "once")):
        made = service.cli("bell", "add", "--name", name, "--sound", os.path.join(service.app, "sounds", sound),
                           "--start", start, "--recur", recur,
                           "--file", os.path.join(service.app, "tnfile.ini"))
        assert made.returncode == 0, made.stderr
    service.start(fake_clock)


class Https:
    """A client that trusts only the service's own certificate, for localhost."""

    def __init__(self, service):
        self.service = service
        self.context = ssl.create_default_context(cafile=os.path.join(
            service.config, "Tintora", "web", "certificate.pem"))
        self.cookie = None

    def request(self, method, path, body=None, content_type="application/x-www-form-urlencoded",
                headers=None):
        connection = http.client.HTTPSConnection("localhost", self.service.port,
                                                 context=self.context, timeout=30)
        sent = {"Host": "localhost:%d" % self.service.port}
        if body is not None:
            sent["Content-Type"] = content_type
        if self.cookie:
            sent["Cookie"] = self.cookie
        sent.update(headers or {})
        connection.request(method, path, body=body, headers=sent)
        answer = connection.getresponse()
        text = answer.read().decode("utf-8", "replace")
        cookie = answer.getheader("Set-Cookie")
        if cookie and "Max-Age=0" not in cookie:
            self.cookie = cookie.split(";")[0]
        connection.close()
        return answer, text

    def login(self, name, password):
        answer, _ = self.request("POST", "/login", urllib.parse.urlencode(
            {"name": name, "password": password}))
        return answer.status

    def csrf(self):
        _, page = self.request("GET", "/bells")
        return re.search(r'name="csrf" value="([0-9a-f]{64})"', page).group(1)


class SecurityAgainstTheRealService(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assert os.path.exists(FAKETIME), "libfaketime is missing (package faketime)"
        set_up_service(cls, fake_clock=True)

    @classmethod
    def tearDownClass(cls):
        cls.service.close()

    def bell_file(self):
        with open(os.path.join(self.service.app, "tnfile.ini"), "rb") as f:
            return f.read()

    def test_1_plain_http_gets_no_page(self):
        with socket.create_connection(("127.0.0.1", self.service.port), timeout=10) as s:
            s.sendall(b"GET / HTTP/1.1\r\nHost: localhost\r\n\r\n")
            answer = b""
            try:
                while chunk := s.recv(4096):
                    answer += chunk
            except (ConnectionResetError, socket.timeout):
                pass
        self.assertNotIn(b"HTTP/1.1 200", answer)
        self.assertNotIn(b"<html", answer.lower())
        self.assertNotIn(b"HTTP/1.1 30", answer)

    def test_2_secrets_are_kept_for_the_owner_only(self):
        for name in ("users", "key.pem", "web.conf"):
            self.assertEqual(os.stat(os.path.join(self.web, name)).st_mode & 0o777, 0o600, name)
        self.assertEqual(os.stat(self.web).st_mode & 0o777, 0o700)
        with open(os.path.join(self.web, "users")) as f:
            users = f.read()
        self.assertNotIn(ADMIN_PASSWORD, users)
        self.assertIn("anna admin $argon2id$", users)
        log = self.service.log_text()
        for secret in (ADMIN_PASSWORD, VIEWER_PASSWORD):
            self.assertNotIn(secret, log)
        # The certificate is for this computer's names, and its fingerprint was printed.
        with open(os.path.join(self.web, "certificate.pem")) as f:
            der = ssl.PEM_cert_to_DER_cert(f.read())
        self.assertEqual(":".join("%02X" % b for b in hashlib.sha256(der).digest()),
                         self.service.fingerprint)

    def test_3_changes_without_token_or_by_a_viewer_are_refused(self):
        admin = Https(self.service)
        self.assertEqual(admin.login(ADMIN, ADMIN_PASSWORD), 303)
        token = admin.csrf()
        before = self.bell_file()
        switch = {"n": "1", "name": "Daily", "on": "0"}
        for what, body, extra in (
                ("no token", switch, {}),
                ("a wrong token", dict(switch, csrf="0" * 64), {}),
                ("another site", dict(switch, csrf=token), {"Origin": "https://evil.example"})):
            answer, _ = admin.request("POST", "/bells/switch", urllib.parse.urlencode(body),
                                      headers=extra)
            self.assertEqual(answer.status, 403, what)
            self.assertEqual(self.bell_file(), before, what)
        viewer = Https(self.service)
        self.assertEqual(viewer.login(VIEWER, VIEWER_PASSWORD), 303)
        answer, _ = viewer.request("POST", "/bells/switch",
                                   urllib.parse.urlencode(dict(switch, csrf=viewer.csrf())))
        self.assertEqual(answer.status, 403)
        self.assertEqual(self.bell_file(), before)
        # An unknown or ended session gets the login page.
        stranger = Https(self.service)
        stranger.cookie = "__Host-tintora=" + "ab" * 32
        answer, _ = stranger.request("GET", "/bells")
        self.assertEqual((answer.status, answer.getheader("Location")), (303, "/login"))
        answer, _ = admin.request("POST", "/logout", urllib.parse.urlencode({"csrf": token}))
        self.assertEqual(answer.status, 303)
        answer, _ = admin.request("GET", "/")
        self.assertEqual((answer.status, answer.getheader("Location")), (303, "/login"))
        for header, value in (("X-Frame-Options", "DENY"), ("Referrer-Policy", "no-referrer")):
            self.assertEqual(answer.getheader(header), value)
        self.assertTrue(answer.getheader("Content-Security-Policy").startswith("default-src 'self'"))

    def test_4_uploads_that_are_no_sound_too_big_or_path_tricks_are_refused(self):
        admin = Https(self.service)
        self.assertEqual(admin.login(ADMIN, ADMIN_PASSWORD), 303)
        token = admin.csrf()
        sounds = os.path.join(self.service.app, "sounds")
        before = sorted(os.listdir(sounds)), sorted(os.listdir(self.service.app))
        bell_file = self.bell_file()
        with open(os.path.join(sounds, "short.wav"), "rb") as f:
            real_sound = f.read()
        start = (datetime.datetime.utcnow() + datetime.timedelta(hours=2)).strftime("%Y-%m-%dT%H:%M")
        for what, name, data, expected in (
                ("not a sound", "notes.wav", b"just some text, no samples" * 10, 400),
                ("too big", "big.wav", real_sound + b"\0" * (10 * 1024 * 1024), 400),
                ("far too big", "huge.wav", b"\0" * (12 * 1024 * 1024), 413),
                ("a parent folder", "../up.wav", real_sound, 400),
                ("an absolute path", "/tmp/abs.wav", real_sound, 400),
                ("a NUL", "nul\0.wav", real_sound, 400)):
            boundary = "tintora%d" % time.monotonic_ns()
            parts = b""
            for field, value in (("csrf", token), ("newname", "Upload"), ("sound", "short.wav"),
                                 ("start", start), ("recur", "once"), ("repeat", "")):
                parts += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"
                          % (boundary, field, value)).encode()
            parts += ("--%s\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"%s\"\r\n"
                      "Content-Type: audio/wav\r\n\r\n" % (boundary, name)).encode()
            parts += data + ("\r\n--%s--\r\n" % boundary).encode()
            answer, _ = admin.request("POST", "/bells/add", parts,
                                      "multipart/form-data; boundary=" + boundary)
            self.assertEqual(answer.status, expected, what)
            self.assertEqual((sorted(os.listdir(sounds)), sorted(os.listdir(self.service.app))),
                             before, what)
            self.assertEqual(self.bell_file(), bell_file, what)
        self.assertFalse(os.path.exists("/tmp/abs.wav"))

    def test_5_accounts_change_only_through_the_command_line_with_a_password_from_stdin(self):
        # A password is never an argument, and a short one is refused.
        extra = self.service.cli("web-user", "add", "eve", "eve-password")
        self.assertEqual(extra.returncode, 2, extra.stderr)
        short = self.service.cli("web-user", "add", "eve", stdin="short\n")
        self.assertEqual(short.returncode, 1)
        self.assertIn("at least 8 characters", short.stderr)
        with open(os.path.join(self.web, "users")) as f:
            self.assertNotIn("eve", f.read())

        # A new password ends the sessions of the old one; a removed account cannot log in.
        viewer = Https(self.service)
        self.assertEqual(viewer.login(VIEWER, VIEWER_PASSWORD), 303)
        changed = self.service.cli("web-user", "passwd", VIEWER, stdin="a-new-password\n")
        self.assertEqual(changed.returncode, 0, changed.stderr)
        answer, _ = viewer.request("GET", "/")
        self.assertEqual((answer.status, answer.getheader("Location")), (303, "/login"))
        self.assertEqual(Https(self.service).login(VIEWER, VIEWER_PASSWORD), 401)
        self.assertEqual(Https(self.service).login(VIEWER, "a-new-password"), 303)
        removed = self.service.cli("web-user", "remove", VIEWER)
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertEqual(Https(self.service).login(VIEWER, "a-new-password"), 401)
        self.assertEqual(os.stat(os.path.join(self.web, "users")).st_mode & 0o777, 0o600)
        # A right login forgets the failures above, before the lockout test counts its own.
        self.assertEqual(Https(self.service).login(ADMIN, ADMIN_PASSWORD), 303)

    def test_6_web_disable_and_enable_take_effect_in_the_running_service(self):
        disabled = self.service.cli("web", "disable")
        self.assertEqual(disabled.returncode, 0, disabled.stderr)
        self.service.wait_for_log("Web page stopped")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.service.port), timeout=10).close()
        enabled = self.service.cli("web", "enable", "--listen", "127.0.0.1:%d" % self.service.port)
        self.assertEqual(enabled.returncode, 0, enabled.stderr)
        self.assertIn(self.service.fingerprint, enabled.stdout)  # the certificate is kept
        end = time.monotonic() + 30
        while self.service.log_text().count("Web page started") < 2 and time.monotonic() < end:
            time.sleep(0.1)
        self.assertEqual(Https(self.service).login(ADMIN, ADMIN_PASSWORD), 303)

    def test_7_a_session_idle_for_thirty_minutes_gets_the_login_page(self):
        client = Https(self.service)
        self.assertEqual(client.login(ADMIN, ADMIN_PASSWORD), 303)
        self.service.set_clock(29 * 60)
        answer, page = client.request("GET", "/")
        self.assertEqual(answer.status, 200)
        self.assertIn('id="schedule"', page)
        self.service.set_clock(29 * 60 + 31 * 60)
        answer, _ = client.request("GET", "/")
        self.assertEqual((answer.status, answer.getheader("Location")), (303, "/login"))
        answer, page = client.request("GET", "/login")
        self.assertIn("Log in", page)

    def test_9_five_wrong_passwords_lock_the_address_out_for_five_minutes(self):
        ahead = 60 * 60  # after test 7
        self.service.set_clock(ahead)
        client = Https(self.service)
        for attempt in range(5):
            self.assertEqual(client.login(ADMIN, "wrong-%d" % attempt), 401)
        self.assertEqual(client.login(ADMIN, ADMIN_PASSWORD), 429)
        self.service.wait_for_log("Web: 5 failed logins from 127.0.0.1: locked out for 5 minutes")
        self.assertNotIn("wrong-", self.service.log_text())
        # The right password stays refused until the lock ends, then opens a session.
        self.service.set_clock(ahead + 4 * 60 + 40)
        self.assertEqual(client.login(ADMIN, ADMIN_PASSWORD), 429)
        self.service.set_clock(ahead + 5 * 60 + 10)
        self.assertEqual(client.login(ADMIN, ADMIN_PASSWORD), 303)


def chromium_missing():
    return not (shutil.which("chromium") and shutil.which("chromedriver"))


@unittest.skipIf(chromium_missing(), "chromium and chromium-driver are not installed "
                                     "(tools/deps.sh installs them)")
class BrowserAgainstTheRealService(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service as DriverService
        set_up_service(cls)
        try:
            cls.browser = cls.start_browser()
        except BaseException:
            cls.service.close()
            raise
        cls.base = "https://127.0.0.1:%d" % cls.service.port

    @classmethod
    def start_browser(cls):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service as DriverService
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--window-size=390,844", "--user-data-dir=" +
                         os.path.join(cls.service.dir, "chromium")):
            options.add_argument(argument)
        # The test's own self-signed certificate on loopback.
        options.accept_insecure_certs = True
        browser = webdriver.Chrome(service=DriverService(shutil.which("chromedriver")),
                                   options=options)
        browser.implicitly_wait(5)
        return browser

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.service.close()

    def find(self, selector):
        from selenium.webdriver.common.by import By
        return self.browser.find_element(By.CSS_SELECTOR, selector)

    def wait_for(self, selector, text):
        """Waits until the element, on the page that follows a click, shows the text."""
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support import expected_conditions
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.browser, 10).until(expected_conditions.text_to_be_present_in_element(
            (By.CSS_SELECTOR, selector), text), "%r never showed %r" % (selector, text))

    def assertNoOutsideResources(self):
        page = self.browser.page_source
        self.assertIsNone(re.search(r'(src|href|action)="(https?:)?//', page), page)
        self.assertNotIn("<script", page)

    def set_value(self, selector, value):
        self.browser.execute_script("arguments[0].value = arguments[1];", self.find(selector),
                                    value)

    def test_a_browser_runs_the_bells(self):
        browser = self.browser
        browser.get(self.base + "/")
        self.assertTrue(browser.current_url.endswith("/login"))
        # By keyboard alone: the name field has the focus, Tab leads on, Enter logs in.
        from selenium.webdriver.common.keys import Keys
        browser.switch_to.active_element.send_keys(ADMIN, Keys.TAB, ADMIN_PASSWORD, Keys.ENTER)
        self.wait_for("#ringer", "the background service")
        self.assertNoOutsideResources()
        self.assertIn("Daily", self.find("#schedule").text)

        # A bell a few seconds ahead, heard at the sink.
        browser.get(self.base + "/bells/add")
        ring_at = datetime.datetime.utcnow() + datetime.timedelta(seconds=8)
        self.find("#newname").send_keys("Soon")
        from selenium.webdriver.support.ui import Select
        Select(self.find("#sound")).select_by_visible_text("short.wav")
        self.set_value("#start", ring_at.strftime("%Y-%m-%dT%H:%M:%S"))
        Select(self.find("#recur")).select_by_value("once")
        recording = self.service.record("office", 14)
        self.find("#save-bell").click()
        self.wait_for("#bells", "Soon")
        self.assertNoOutsideResources()
        self.service.wait_for_log("Web: anna (127.0.0.1) added bell Soon")
        self.service.wait_for_log("Playing scheduled event - Sound File: " +
                                  os.path.join(self.service.app, "sounds", "short.wav"))
        self.assertGreater(self.service.audible_seconds(recording), 0.5)

        # Switched off, the daily bell leaves the schedule.
        browser.get(self.base + "/bells")
        self.find("#switch-1").click()
        self.wait_for("#switch-1", "Switch on")
        browser.get(self.base + "/")
        self.assertNotIn("Daily", self.find("#schedule").text)
        self.service.wait_for_log("Web: anna (127.0.0.1) switched bell Daily off")

        # A calendar imported after its preview.
        calendar = os.path.join(self.service.dir, "school.ics")
        day = datetime.datetime.utcnow().date() + datetime.timedelta(days=3)
        with open(calendar, "w", newline="") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                    "BEGIN:VEVENT\r\nUID:sports@test\r\nDTSTAMP:20250101T000000Z\r\n"
                    "DTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nSUMMARY:Sports day\r\n"
                    "END:VEVENT\r\nEND:VCALENDAR\r\n"
                    % (day.strftime("%Y%m%d"), (day + datetime.timedelta(days=1)).strftime("%Y%m%d")))
        browser.get(self.base + "/holidays")
        self.find("#calendar").send_keys(calendar)
        self.find("#preview-import").click()
        self.wait_for("#preview", "Sports day")
        self.find("#confirm-import").click()
        self.wait_for("#holidays", "Sports day")

        # Ring now, heard, and stopped.
        browser.get(self.base + "/control")
        Select(self.find("#bell")).select_by_visible_text("Long")
        self.find("#ring-now").click()
        self.service.wait_for_log("Bell rung by hand by Web: anna (127.0.0.1)")
        self.assertGreater(self.service.audible_seconds(self.service.record("office", 1)), 0.5)
        self.find("#stop").click()
        self.wait_for("main", "Stopped.")
        time.sleep(0.5)
        self.assertLess(self.service.audible_seconds(self.service.record("office", 2)), 0.05)

        # The log page finds the changes.
        browser.get(self.base + "/log?q=Web%3A+anna")
        self.assertIn("added bell Soon", self.find("#log").text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
