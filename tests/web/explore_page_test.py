#!/usr/bin/python3
"""The atlas's page in headless Chromium: the wheel zooms, a drag pans, a click pins, a pinch of
two touches zooms and a tap unpins, s prints a render command that the native build draws, the
map comes to rest exact, and Esc ends it; served plain (one thread) and cross-origin isolated
(threads).
Usage: explore_page_test.py NATIVE_BUILD WEB_BUILD"""
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import shutil
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

NATIVE, WEB = [os.path.abspath(d) for d in sys.argv[1:3]]
PAGE = os.path.join(WEB, "page")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Isolated(Quiet):
    """The headers under which a page may share memory with its workers."""
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


def region(describe):
    line = next(l for l in describe.split("\n") if l.startswith("map "))
    word = next(w for w in line.split() if w.startswith("--region="))
    return [float(v) for v in word[len("--region="):].split(",")]


class ExplorePage(unittest.TestCase):
    handler = Quiet
    threaded = False

    @classmethod
    def setUpClass(cls):
        cls.reason = None
        try:
            import cdp
        except ImportError as error:
            cls.reason = "no DevTools client: %s" % error
            return
        cls.cdp = cdp
        if not cdp.find_chromium():
            cls.reason = "no chromium"
        if not os.path.exists(os.path.join(PAGE, "explore.js")):
            cls.reason = "no web build in " + WEB
        if cls.reason:
            return
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(cls.handler, directory=PAGE))
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.base = "http://127.0.0.1:%d/explore.html" % cls.server.server_address[1]

    @classmethod
    def tearDownClass(cls):
        if not cls.reason:
            cls.server.shutdown()

    def setUp(self):
        if self.reason:
            self.skipTest(self.reason)
        self.work = tempfile.mkdtemp(prefix="velmorix-explore-page-")
        self.browser = self.cdp.Chromium(self.cdp.find_chromium(), self.work)
        self.addCleanup(shutil.rmtree, self.work, True)
        self.addCleanup(self.browser.close)

    def mouse(self, kind, x, y, **more):
        self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, **more)

    def touch(self, kind, points):
        self.browser.call("Input.dispatchTouchEvent", type=kind,
                          touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    def describe(self):
        return self.browser.evaluate("atlas.describe()")

    def settle(self):
        self.assertTrue(self.browser.wait_for("atlas.describe && atlas.describe().includes('exact=1')", 60))

    def test_pointer_and_touch_zoom_pan_pin_and_end(self):
        b = self.browser
        b.call("Page.navigate", url=self.base + "?size=800x500")
        self.assertTrue(b.wait_for("window.atlas && atlas.ready && atlas.frames > 1", 60))
        self.assertEqual(b.evaluate("atlas.threads > 1"), self.threaded)
        self.settle()
        start = region(self.describe())
        for _ in range(4):
            self.mouse("mouseWheel", 200, 240, deltaX=0, deltaY=-100)
        self.settle()
        zoomed = region(self.describe())
        self.assertLess(zoomed[1] - zoomed[0], (start[1] - start[0]) / 1.5)

        self.mouse("mousePressed", 200, 240, button="left", buttons=1, clickCount=1)
        for x, y in ((220, 245), (250, 255), (280, 260)):
            self.mouse("mouseMoved", x, y, button="left", buttons=1)
        self.mouse("mouseReleased", 280, 260, button="left", buttons=0, clickCount=1)
        self.settle()
        panned = region(self.describe())
        self.assertLess(panned[0], zoomed[0], "the content follows the pointer right")
        self.assertAlmostEqual(panned[1] - panned[0], zoomed[1] - zoomed[0], places=9)

        self.mouse("mousePressed", 150, 150, button="left", buttons=1, clickCount=1)
        self.mouse("mouseReleased", 150, 150, button="left", buttons=0, clickCount=1)
        self.assertTrue(b.wait_for("atlas.describe().includes('pin 1/1')", 30))

        b.key("KeyS", "s", "s", vk=ord("S"))
        command = b.wait_for("atlas.printed.find((l) => l.includes('--look=smooth'))", 30)
        self.assertTrue(command and command.startswith("velmorix render "), command)
        out = os.path.join(self.work, "pin.png")
        words = command.split()[2:-2] + ["--quiet", "-o", out]
        run = subprocess.run([os.path.join(NATIVE, "velmorix"), "render"] + words, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        from PIL import Image
        with Image.open(out) as poster:
            poster.load()
            self.assertEqual(poster.size, (400, 480))

        # Two touches moving apart zoom about their middle; a tap unpins.
        self.touch("touchStart", [(150, 200), (250, 200)])
        for spread in (60, 80, 110, 150):
            self.touch("touchMove", [(200 - spread, 200), (200 + spread, 200)])
        self.touch("touchEnd", [])
        self.settle()
        pinched = region(self.describe())
        self.assertLess(pinched[1] - pinched[0], (panned[1] - panned[0]) / 2)
        self.touch("touchStart", [(120, 120)])
        self.touch("touchEnd", [])
        self.assertTrue(b.wait_for("!atlas.describe().includes('pin 1/1')", 30))

        b.key("Escape", "Escape", vk=27)
        self.assertTrue(b.wait_for("atlas.ended", 30))


class ExplorePageIsolated(ExplorePage):
    handler = Isolated
    threaded = True


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
