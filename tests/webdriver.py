"""Drives Firefox through its built-in Marionette and WebKitGTK through
WebKitWebDriver (W3C WebDriver over HTTP), with Python's standard library
alone, behind the few calls the web checks make of a page: go, evaluate,
wait_for, click, screenshot.

    with Firefox(profile_dir, (1280, 900)) as page:
        page.go("http://127.0.0.1:8000/")
        picture = page.screenshot()

    with WebKit((1280, 900)) as page: ...   # needs a display (Xvfb)
"""

import base64
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request
from pathlib import Path

from checking import Failure
from chromium import Picture

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
PAGE_SIZE = "[innerWidth, innerHeight]"


class Session:
    """What a page offers the checks, on top of a session's own call(), which
    takes a W3C WebDriver command (its method and path below the session)."""

    name = "the browser"

    def go(self, url):
        self.call("POST", "url", {"url": url})

    def evaluate(self, expression):
        return self.call("POST", "execute/sync",
                         {"script": f"return ({expression});", "args": []})

    def wait_for(self, expression, what, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        raise Failure(f"{self.name}: {what} not within {timeout} s")

    def click(self, x, y):
        """A press and release of the left mouse button at (x, y) CSS
        pixels of the page's view."""
        self.call("POST", "actions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport",
                         "duration": 0},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}]})

    def screenshot(self):
        return Picture(base64.b64decode(self.call("GET", "screenshot")))

    def computed(self, element, what):
        """The accessible "role" or "label" the engine gives a web element."""
        return self.call("GET", f"element/{element}/computed{what}")

    def fit_view(self, timeout=10):
        """The browser's window sized so that its page shows the view: the
        window's frame is the window's size less the page's. The window
        system and then the engine take a resize in their own time, so each
        one is waited for to reach the page before the page is measured
        again; one that reaches it in steps is made good on the next round."""
        inner = self.evaluate(PAGE_SIZE)
        for _ in range(5):
            if inner == list(self.view):
                return
            rect = self.call("GET", "window/rect")
            self.call("POST", "window/rect",
                      {"width": rect["width"] + self.view[0] - inner[0],
                       "height": rect["height"] + self.view[1] - inner[1]})
            before, deadline = inner, time.monotonic() + timeout
            while inner == before and time.monotonic() < deadline:
                time.sleep(0.05)
                inner = self.evaluate(PAGE_SIZE)
        if inner != list(self.view):
            raise Failure(f"{self.name}: its page shows {inner}, not the {self.view} asked for")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until(test, what, timeout, process):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise Failure(f"{what}: the program ended with status {process.returncode}")
        found = test()
        if found:
            return found
        time.sleep(0.1)
    raise Failure(f"{what} not within {timeout} s")


def end(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Firefox(Session):
    """Firefox headless, through Marionette: length-prefixed JSON over TCP,
    [0, id, command, parameters] answered by [1, id, error, result]. The
    commands are WebDriver's, named "WebDriver:..."."""

    name = "Firefox"
    COMMANDS = {("POST", "url"): "WebDriver:Navigate",
                ("POST", "execute/sync"): "WebDriver:ExecuteScript",
                ("GET", "screenshot"): "WebDriver:TakeScreenshot",
                ("POST", "actions"): "WebDriver:PerformActions",
                ("POST", "window/rect"): "WebDriver:SetWindowRect",
                ("GET", "window/rect"): "WebDriver:GetWindowRect",
                ("DELETE", ""): "WebDriver:DeleteSession"}

    def __init__(self, profile_dir, view, log_path):
        self.profile = Path(profile_dir)
        self.view = view
        self.log_path = log_path
        self.next_id = 0
        self.buffer = b""

    def __enter__(self):
        # Port 0: Marionette takes a free port and names it in the profile.
        prefs = {"marionette.port": 0, "browser.shell.checkDefaultBrowser": False,
                 "browser.startup.homepage_override.mstone": "ignore",
                 "datareporting.policy.dataSubmissionEnabled": False,
                 "toolkit.telemetry.reportingpolicy.firstRun": False,
                 "app.update.disabledForTesting": True, "browser.aboutwelcome.enabled": False}
        self.profile.mkdir(parents=True, exist_ok=True)
        (self.profile / "user.js").write_text(
            "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in prefs.items()))
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--marionette", "--no-remote", "--profile",
             str(self.profile), f"--width={self.view[0]}", f"--height={self.view[1]}",
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
        try:
            port_file = self.profile / "MarionetteActivePort"
            port = int(wait_until(lambda: port_file.exists() and port_file.read_text().strip(),
                                  "Firefox's Marionette port", 60, self.process))
            self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
            hello = self._receive()
            if hello.get("marionetteProtocol") != 3:
                raise Failure(f"Firefox's Marionette speaks {hello}, not protocol 3")
            self._command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {}}})
            self.fit_view()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            if hasattr(self, "socket"):
                self._command("Marionette:Quit", {"flags": ["eForceQuit"]}, timeout=10)
        except (Failure, OSError):
            pass
        end(self.process)
        self.log.close()

    def _receive(self):
        while b":" not in self.buffer:
            self._read()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            self._read()
            length, rest = self.buffer.split(b":", 1)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _read(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise Failure("Firefox closed Marionette's connection")
        self.buffer += chunk

    def _command(self, name, params, timeout=60):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, params]).encode()
        self.socket.settimeout(timeout)
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            message = self._receive()
            if message[0] == 1 and message[1] == self.next_id:
                break
        error, result = message[2], message[3]
        if error:
            raise Failure(f"Firefox: {name}: {error.get('error')}: {error.get('message')}")
        return result

    def computed(self, element, what):
        return self._command(f"WebDriver:GetComputed{what.title()}", {"id": element})["value"]

    def call(self, method, path, body=None):
        result = self._command(self.COMMANDS[method, path], body or {})
        # Most answers hold their value under "value"; a window's rect is the answer itself.
        return result["value"] if isinstance(result, dict) and "value" in result else result


class WebKit(Session):
    """WebKitGTK's MiniBrowser, through WebKitWebDriver: W3C WebDriver,
    JSON over HTTP, on an X screen of its own (Xvfb)."""

    name = "WebKitGTK"

    def __init__(self, view, log_path):
        self.view = view
        self.log_path = log_path
        self.session = None

    def __enter__(self):
        self.log = open(self.log_path, "w")
        # Xvfb names the free display it took on a pipe.
        reading, writing = os.pipe()
        self.screen = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writing), "-screen", "0", "1920x1200x24", "-nolisten",
             "tcp"], stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            pass_fds=(writing,))
        os.close(writing)
        with os.fdopen(reading) as named:
            display = named.readline().strip()
        if not display:
            end(self.screen)
            raise Failure("Xvfb named no display")
        port = free_port()
        self.base = f"http://127.0.0.1:{port}"
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env={**os.environ, "DISPLAY": f":{display}"})
        try:
            wait_until(self._ready, "WebKitWebDriver's answer", 30, self.process)
            answer = self._http("POST", "/session", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}},
                timeout=60)
            self.session = answer["sessionId"]
            self.call("POST", "window/rect", {"width": self.view[0], "height": self.view[1]})
            self.fit_view()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        if self.session:
            try:
                self.call("DELETE", "")
            except (Failure, OSError):
                pass
        end(self.process)
        end(self.screen)
        self.log.close()

    def _ready(self):
        try:
            return self._http("GET", "/status", timeout=2).get("ready")
        except (OSError, Failure):
            return False

    def _http(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            value = json.loads(error.read() or b"{}").get("value", {})
            raise Failure(f"WebKitGTK: {method} {path}: {value.get('error')}: "
                          f"{value.get('message')}") from None

    def call(self, method, path, body=None):
        if method == "POST" and body is None:
            body = {}
        # WebKitWebDriver now and then cannot read back what a script gave while the page is
        # busy loading; asked again, it can. Any other error, or the same one three times, holds.
        for attempt in range(3):
            try:
                return self._http(method, f"/session/{self.session}/{path}".rstrip("/"), body)
            except Failure as failure:
                if path != "execute/sync" or "Could not parse script result" not in str(failure) \
                        or attempt == 2:
                    raise
                time.sleep(0.1)
