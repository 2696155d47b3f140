"""Measures how long the web program takes, on a first visit, from the
page's request to the first frame of its window in headless Chromium, beside
the least Qt Widgets program built with the same Qt and served with the same
page, and what a first visit transfers for each, from a server that
compresses (gzip, as many static servers do) and from one that does not.
Each visit is a browser context of its own, with nothing kept from the
others. Reports figures and their ratio; judges nothing.

    web_start.py GLYPHWISE_FOLDER YARDSTICK_FOLDER [RUNS]
"""

import gzip
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
from chromium import Browser  # noqa: E402
from web_window import Served, Server  # noqa: E402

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


class Compressing(Served):
    """Static files, gzipped for a browser that accepts it, with their times,
    as a web server's are: a browser may ask whether what it has is still
    the file, and is told so in a few bytes."""

    def do_GET(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        if not path.is_file() or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().do_GET()
        modified = self.date_time_string(int(path.stat().st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return None
        body = gzip.compress(path.read_bytes(), compresslevel=9, mtime=0)
        self.send_response(200)
        self.send_header("Last-Modified", modified)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def first_visit(browser, server):
    """The first frame, in seconds after the request, and the bytes the
    server sent for it and for what the page keeps."""
    sent = server.sent
    page = browser.open_page(1280, 900, 1, context=browser.new_context())
    page.command("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME})
    page.go(server.base)
    page.wait_for("window.glyphwiseFirstFrame", "the first frame", timeout=60)
    first_frame = page.evaluate("window.glyphwiseFirstFrame") / 1000
    page.command("Page.close")
    return first_frame, server.sent - sent


def main():
    folders = [Path(sys.argv[1]), Path(sys.argv[2])]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    results = {}
    with tempfile.TemporaryDirectory() as profile, Browser(profile) as browser:
        for name, folder in zip(("Glyphwise", "yardstick"), folders):
            plain, compressing = Server(folder), Server(folder, handler=Compressing)
            try:
                first_visit(browser, compressing)  # Chromium's own first start is not the page's
                starts = [first_visit(browser, compressing) for _ in range(runs)]
                _, plainly = first_visit(browser, plain)
            finally:
                plain.stop()
                compressing.stop()
            wasm = len(gzip.decompress((folder / "glyphwise.wasm.gz").read_bytes()))
            results[name] = statistics.median(t for t, _ in starts)
            print(f"{name}: first frame {results[name]:.2f} s after the request "
                  f"(median of {runs}: {', '.join(f'{t:.2f}' for t, _ in starts)}); "
                  f"a first visit transferred {starts[-1][1]:,} bytes from a server that "
                  f"gzips, {plainly:,} from one that does not; wasm {wasm / 1e6:.2f} MB")
    ratio = results["Glyphwise"] / results["yardstick"]
    print(f"first frame: Glyphwise / the least Qt Widgets program = {ratio:.2f}")


if __name__ == "__main__":
    main()
