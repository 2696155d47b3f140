"""Drives Debian's Chromium, headless, through its DevTools protocol over a
pipe (--remote-debugging-pipe: JSON messages ended by a NUL byte), and reads
its screenshots: what the web checks need, with Python's standard library
alone.

    with Browser(profile_dir) as browser:
        page = browser.open_page(width, height, scale)
        page.go("http://127.0.0.1:8000/")
        picture = page.screenshot()
"""

import base64
import fcntl
import json
import os
import struct
import subprocess
import time
import zlib

from checking import Failure

# What a check needs of a browser and nothing else: no GPU, no network of
# Chromium's own (updates, sync, field trials), no first-run pages.
FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-default-browser-check", "--hide-scrollbars", "--mute-audio"]


class Browser:
    def __init__(self, profile_dir):
        self.profile_dir = profile_dir
        self.next_id = 0
        self.events = []
        self.buffer = b""

    def __enter__(self):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The sandbox needs user namespaces that root does not get.
        sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []

        def give_pipes():
            # Chromium reads fd 3 and writes fd 4. The pipes may be there
            # already, or one at the other's place: moved out of the way
            # first, each lands there as a new descriptor that exec keeps.
            reading = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            writing = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            ["chromium", *FLAGS, *sandbox, "--remote-debugging-pipe",
             f"--user-data-dir={self.profile_dir}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=give_pipes, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        return self

    def __exit__(self, *exc):
        try:
            self.command("Browser.close", timeout=5)
        except (Failure, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise Failure("Chromium did not answer in time")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise Failure("Chromium ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def command(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise Failure(f"{method}: {answer['error'].get('message')}")
                return answer.get("result", {})
            self.events.append(answer)

    def new_context(self):
        """A browser context of its own: a first visit, with nothing kept
        from the pages before (cache, storage, service workers)."""
        return self.command("Target.createBrowserContext")["browserContextId"]

    def open_page(self, width, height, scale, mobile=False, context=None):
        """A page of the given view in CSS pixels and device pixel ratio; a
        mobile one is a phone's or tablet's, with a touch screen."""
        target = self.command("Target.createTarget",
                              {"url": "about:blank",
                               **({"browserContextId": context} if context else {})})["targetId"]
        session = self.command("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        for domain in ("Page", "Runtime", "Log", "Network"):
            page.command(f"{domain}.enable")
        page.view(width, height, scale, mobile)
        if mobile:
            page.command("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return page

    def take_events(self, session):
        """The events of a page so far, read off the pipe without waiting."""
        self.command("Browser.getVersion")
        mine = [e for e in self.events if e.get("sessionId") == session]
        self.events = [e for e in self.events if e.get("sessionId") != session]
        return mine


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.console = []
        self.requests = []

    def command(self, method, params=None, timeout=30):
        return self.browser.command(method, params, self.session, timeout)

    def collect(self):
        """Files away what the page has said on its console and fetched."""
        for event in self.browser.take_events(self.session):
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                self.console.append(f"{params['type']}: {text}")
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get(
                    "description", details.get("text", "")))
            elif method == "Log.entryAdded":
                entry = params["entry"]
                self.console.append(f"{entry['level']}: {entry['text']} {entry.get('url', '')}")
            elif method == "Network.requestWillBeSent":
                self.requests.append(params["request"]["url"])
            elif method == "Network.loadingFinished":
                self.fetched = getattr(self, "fetched", 0) + params["encodedDataLength"]

    def go(self, url):
        self.command("Page.navigate", {"url": url})

    def view(self, width, height, scale, mobile=False):
        """The view's size: a phone turned, a window resized."""
        metrics = {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile}
        if mobile:
            upright = height >= width
            metrics["screenOrientation"] = {"type": "portraitPrimary" if upright else
                                            "landscapePrimary", "angle": 0 if upright else 90}
        self.command("Emulation.setDeviceMetricsOverride", metrics)

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate",
                              {"expression": expression, "returnByValue": True,
                               "awaitPromise": True})
        if "exceptionDetails" in result:
            raise Failure(f"{expression!r} threw {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=30):
        deadline = time.monotonic() + timeout
        thrown = None
        while time.monotonic() < deadline:
            # While the page is being loaded anew, its script may not run yet.
            try:
                value = self.evaluate(expression)
            except Failure as failure:
                thrown, value = failure, None
            if value:
                return value
            time.sleep(0.05)
        self.collect()
        raise Failure(f"{what} not within {timeout} s; the console: {self.console}"
                      + (f"; the last try: {thrown}" if thrown else ""))

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.command("Input.dispatchMouseEvent",
                         {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1,
                          "clickCount": 1})

    def tap(self, x, y):
        """A finger's tap at (x, y)."""
        self.command("Input.dispatchTouchEvent",
                     {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.command("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self):
        data = self.command("Page.captureScreenshot", {"format": "png"})["data"]
        return Picture(base64.b64decode(data))


class Picture:
    """A PNG screenshot (8-bit RGB or RGBA, not interlaced) as (r, g, b) at
    device pixels."""

    def __init__(self, png):
        self.png = png
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise Failure("the screenshot is no PNG")
        chunks, at = {}, 8
        while at < len(png):
            length, kind = struct.unpack(">I4s", png[at:at + 8])
            chunks.setdefault(kind, []).append(png[at + 8:at + 8 + length])
            at += 12 + length
        self.width, self.height, depth, colour, _, _, interlace = struct.unpack(
            ">IIBBBBB", chunks[b"IHDR"][0])
        if depth != 8 or colour not in (2, 6) or interlace:
            raise Failure(f"the screenshot's PNG format ({depth}, {colour}) is not read here")
        self.channels = 3 if colour == 2 else 4
        raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
        self.rows = self._unfilter(raw)

    def _unfilter(self, raw):
        stride, n = self.width * self.channels, self.channels
        rows, previous, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            if kind == 1:
                for i in range(n, stride):
                    line[i] = (line[i] + line[i - n]) & 255
            elif kind == 2:
                for i in range(stride):
                    line[i] = (line[i] + previous[i]) & 255
            elif kind == 3:
                for i in range(stride):
                    left = line[i - n] if i >= n else 0
                    line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
            elif kind == 4:
                for i in range(stride):
                    a = line[i - n] if i >= n else 0
                    b, c = previous[i], previous[i - n] if i >= n else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(bytes(line))
            previous = line
        return rows

    def at(self, x, y):
        i = x * self.channels
        return tuple(self.rows[y][i:i + 3])

    def save(self, path):
        path.write_bytes(self.png)
