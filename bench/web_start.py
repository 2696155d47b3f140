"""Measures how long the web program takes from the page's request to the
first frame of its window in headless Chromium, beside the least Qt Widgets
program built with the same Qt and served with the same page, and what a
browser fetches for each (compressed as the server sends it: gzip here, as
any static server may). Reports figures and their ratio; judges nothing.

    web_start.py GLYPHWISE_FOLDER YARDSTICK_FOLDER [RUNS]
"""

import functools
import gzip
import http.server
import statistics
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
from chromium import Browser  # noqa: E402

# In every frame, until one is found: the time since the page's request at
# which a window's canvas first holds a drawn pixel in its middle.
FIRST_FRAME = """(() => {
    const look = () => {
        const host = document.querySelector('#qt-shadow-container');
        const canvas = host && host.shadowRoot &&
            host.shadowRoot.querySelector('.qt-window canvas.qt-window-content');
        if (canvas && canvas.width > 0) {
            const context = canvas.getContext('2d');
            const middle = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1);
            if (middle.data[3] > 0) {
                window.glyphwiseFirstFrame = performance.now();
                return;
            }
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
})();"""


class Served(http.server.SimpleHTTPRequestHandler):
    """Static files, gzipped for a browser that accepts it."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def do_GET(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        if not path.is_file() or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().do_GET()
        body = gzip.compress(path.read_bytes(), compresslevel=9, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Served, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def one_start(browser, url):
    page = browser.open_page(1280, 900, 1)
    page.command("Network.setCacheDisabled", {"cacheDisabled": True})
    page.command("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME})
    page.go(url)
    page.wait_for("window.glyphwiseFirstFrame", "the first frame", timeout=60)
    first_frame = page.evaluate("window.glyphwiseFirstFrame") / 1000
    page.collect()
    page.command("Page.close")
    return first_frame, page.fetched


def main():
    folders = [Path(sys.argv[1]), Path(sys.argv[2])]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    results = {}
    with tempfile.TemporaryDirectory() as profile, Browser(profile) as browser:
        for name, folder in zip(("Glyphwise", "yardstick"), folders):
            server, url = serve(folder)
            try:
                one_start(browser, url)  # Chromium's own first start is not the page's
                starts = [one_start(browser, url) for _ in range(runs)]
            finally:
                server.shutdown()
            wasm = (folder / "glyphwise.wasm").stat().st_size
            results[name] = (statistics.median(t for t, _ in starts), starts[-1][1], wasm)
            print(f"{name}: first frame {results[name][0]:.2f} s after the request "
                  f"(median of {runs}: {', '.join(f'{t:.2f}' for t, _ in starts)}); "
                  f"fetched {results[name][1] / 1e6:.2f} MB gzipped; wasm {wasm / 1e6:.2f} MB")
    ratio = results["Glyphwise"][0] / results["yardstick"][0]
    print(f"first frame: Glyphwise / the least Qt Widgets program = {ratio:.2f}")


if __name__ == "__main__":
    main()
