#!/usr/bin/python3
"""The web build, judged against the native build: headless under node (the same text
screens, cell for cell, and the maths core's bits), and its page in headless Chromium (the title, keys, a developing
picture, a save downloaded and decoded with giflib, a map equal to node's, the automatic pace,
taps and the touch keys, the help, the loading indicator and the canvas's scaling, sound at the
first activation, full screen, failures to load, restarts without a leak, the browser's keys, a
phone on its side, the controls and the address options).
Usage: web_test.py NATIVE_BUILD WEB_BUILD"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screens  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "browser"))
import serve  # noqa: E402  (the page's server, compressing as a static host should)

NATIVE, WEB = [os.path.abspath(d) if d else None for d in (sys.argv[1:3] + [None, None])[:2]]
PAGE = os.path.join(WEB, "page") if WEB else None  # the page's folder, the only one served
FONT = os.environ.get("VELMORIX_FONT", "/usr/share/consolefonts/default8x16.psf.gz")
STANDARD_DEFAULTS = "d<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
# Mode 13h, Gamma, a map: the keys up to its start, each read where the one before left the program.
MAP_KEYS = ["t", "<Esc>", "a", "c", "<Enter>", "<Enter>", "a", "b", "a", "x"]
# Mode 101h, the Standard formula's defaults, a picture started.
PICTURE_KEYS = ["t", "<Esc>", "b", "d", "<Enter>", "<Enter>"] + list("aaaa") + ["<Enter>"] * 8 + ["a"]
AUTOMATIC_SECONDS = 250000 / 30000        # an automatic picture's steps at the shows' pace
# A laptop's, two desktops' and a phone's viewports.
VIEWPORTS = [(1280, 800), (1366, 768), (1920, 1080), (412, 915)]


def node_missing():
    if not shutil.which("node"):
        return "node is not installed"
    if not os.path.exists(os.path.join(PAGE, "velmorix.js")):
        return "no web build in " + WEB
    return None


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=300)


def run_native(arguments, cwd):
    return run([os.path.join(NATIVE, "velmorix")] + arguments, cwd)


def run_node(arguments, cwd):
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    command = ["node", "--no-experimental-fetch", os.path.join(SOURCE, "tests", "web", "run_node.js"),
               os.path.join(PAGE, "velmorix.js")] + arguments
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=300, env=env)


class NodeHeadless(unittest.TestCase):
    """The wasm build headless under node, beside the native build."""

    def setUp(self):
        reason = node_missing()
        if reason:
            self.skipTest(reason)
        self.work = tempfile.mkdtemp(prefix="velmorix-node-")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_text_screens_equal_the_native_ones_cell_for_cell(self):
        scripts = {
            # Up to the constants: their exponent comes from the maths, which differ in bits.
            "notice, title box, help, menu, dialogue": "<Enter>t<Esc>ad<Enter><Enter>aaaa<Enter><Esc>",
            "help pages and samples": "<Enter>t<Tab><Esc><Esc>",
            "the dialogue's fields edited": "<Enter>t<Esc>bd<Enter>0.25<Enter>-1.5<Enter><Esc>",
            "Esc at the notice": "<Esc>",
        }
        for name, keys in scripts.items():
            with self.subTest(name):
                results = {}
                for kind, runner in (("native", run_native), ("wasm", run_node)):
                    out = os.path.join(self.work, name.replace(" ", "_").replace(",", ""), kind)
                    os.makedirs(out)
                    result = runner(["--headless", "--no-vesa", "--clock=1700000000", "--keys=" + keys,
                                     "--dump=" + os.path.relpath(out, self.work)], self.work)
                    files = sorted(os.listdir(out))
                    results[kind] = (result.returncode, files, {f: open(os.path.join(out, f), "rb").read()
                                                                for f in files})
                    self.assertTrue(files, "%s wrote no dumps: %s" % (kind, result.stderr))
                self.assertEqual(results["native"][0], results["wasm"][0], "exit codes")
                self.assertEqual(results["native"][1], results["wasm"][1], "the same dumps")
                for f in results["native"][1]:
                    self.assertEqual(results["native"][2][f], results["wasm"][2][f], f)

    def test_the_clock_reaches_2100_in_32_bit_longs(self):
        for seconds in ("4102444800", "2147483648"):
            result = run_node(["--headless", "--clock=" + seconds, "--keys=<Esc>", "--no-vesa"], self.work)
            self.assertEqual(result.returncode, 0, result.stderr)
        result = run_node(["--headless", "--clock=4102444801", "--keys=<Esc>"], self.work)
        self.assertEqual(result.returncode, 2, "beyond the bound")

    def test_the_maths_core_is_the_own_one_with_the_native_builds_bits(self):
        header = open(os.path.join(SOURCE, "tests", "fractal", "own_maths_digest.h")).read()
        figure = header.split("own_maths_digest_figure = ")[1].split("ULL")[0]
        result = run(["node", "--no-experimental-fetch", os.path.join(WEB, "browser", "own_maths_digest.js")],
                     self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split(), ["own-simd128", figure], "the SIMD128 core, the x86-64 cores' digest")


class Page(unittest.TestCase):
    """The page in headless Chromium, served from 127.0.0.1."""

    @classmethod
    def setUpClass(cls):
        cls.reason = node_missing()
        try:
            import cdp  # needs python3-websocket
        except ImportError as error:
            cls.reason = "no DevTools client: %s (python3-websocket)" % error
            return
        cls.cdp = cdp
        cls.chromium = cdp.find_chromium()
        if not cls.reason and not cls.chromium:
            cls.reason = "no chromium on PATH (or VELMORIX_CHROMIUM)"
        if not cls.reason and not shutil.which("gif2rgb"):
            cls.reason = "no gif2rgb (giflib-tools)"
        if cls.reason:
            return
        cls.server = serve.serve(PAGE, 0)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.base = "http://127.0.0.1:%d/velmorix.html" % cls.server.server_address[1]
        cls.font = screens.read_font(FONT)
        cls.cp437 = screens.code_page(SOURCE)

    @classmethod
    def tearDownClass(cls):
        if not cls.reason:
            cls.server.shutdown()

    def setUp(self):
        if self.reason:
            self.skipTest(self.reason)
        self.work = tempfile.mkdtemp(prefix="velmorix-page-")
        self.downloads = os.path.join(self.work, "downloads")
        os.makedirs(self.downloads)
        # Sound only after a user activation, as browsers give it to their users.
        self.browser = self.cdp.Chromium(self.chromium, self.downloads,
                                         ["--autoplay-policy=document-user-activation-required"])
        self.browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=860, deviceScaleFactor=1,
                          mobile=False)
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_RECORDER)

    def tearDown(self):
        if hasattr(self, "browser"):
            self.browser.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def open(self, query=""):
        self.browser.call("Page.navigate", url=self.base + query)
        self.assertTrue(self.browser.wait_for("typeof createVelmorix === 'function'", 20), "the page loads")

    def canvas(self):
        width, height, data = self.browser.evaluate(CANVAS_PIXELS)
        return width, height, base64.b64decode(data)

    def recorded_frame(self, index):
        width, height, data = self.browser.evaluate(RECORDED_FRAME % index)
        return width, height, base64.b64decode(data)

    def wait_for_screen(self, judge, seconds, what):
        """Polls the canvas until judge(width, height, pixels) is empty or zero."""
        end, last = time.monotonic() + seconds, None
        while time.monotonic() < end:
            last = judge(*self.canvas())
            if not last:
                return
            time.sleep(0.2)
        self.fail("%s never showed: %s" % (what, str(last)[:300]))

    def native_dumps(self, keys, options=()):
        out = os.path.join(self.work, "native")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        run_native(["--headless", "--clock=1700000000", "--keys=" + keys, "--dump=" + out] + list(options), self.work)
        return out

    def console_lines(self, prefix):
        lines = []
        for event in self.browser.events:
            if event.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", "")) for a in event["params"]["args"])
                if text.startswith(prefix):
                    lines.append((event["params"]["timestamp"] / 1000.0, text))
        return lines

    def assert_in_view(self, moment, element=None):
        """At each viewport, the canvas at 4:3 wholly inside it, and the element too."""
        for width, height in VIEWPORTS:
            self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                              deviceScaleFactor=1, mobile=False)
            for name in ["screen"] + ([element] if element else []):
                left, top, right, bottom = self.browser.evaluate(
                    "(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                    " return [r.left, r.top, r.right, r.bottom]; })()" % name)
                where = "%s at %dx%d, %s" % (name, width, height, moment)
                self.assertTrue(0 <= left < right <= width and 0 <= top < bottom <= height,
                                "%s: %s outside the viewport" % (where, (left, top, right, bottom)))
                if name == "screen":
                    self.assertAlmostEqual((right - left) * 3, (bottom - top) * 4, delta=4, msg=where)
                    self.assertGreater(right - left, width * 0.8 if width < height else 0.5 * height,
                                       "%s: the canvas takes the room there is" % where)

    def wait_console(self, prefix, count, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.browser.evaluate("0")  # lets the events in
            lines = self.console_lines(prefix)
            if len(lines) >= count:
                return lines
            time.sleep(0.2)
        self.fail("fewer than %d lines '%s' in %d s" % (count, prefix, seconds))

    def download(self, name, seconds=20):
        path = os.path.join(self.downloads, name)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if os.path.exists(path) and os.path.getsize(path) > 0:
                time.sleep(0.3)  # the download finishes its write
                return path
            time.sleep(0.1)
        self.fail("no download of " + name)

    def text_judge(self, stem):
        return lambda w, h, p: screens.text_screen_mismatches(p, w, h, stem, self.font, self.cp437)

    def drive(self, keys, judged):
        """Types the keys, each once the canvas shows the screen at which the native build read
        it (its dump), for the first `judged` keys; the rest 0.3 s apart."""
        dumps = self.native_dumps("<idle 3000000>" + "".join(keys[:judged]))  # the title to its end
        for number, key in enumerate(keys, start=1):
            if number <= judged:
                self.wait_for_read(dumps, number, key)
            else:
                time.sleep(0.3)
            self.press(key)

    def wait_for_read(self, dumps, number, key):
        """Waits for the canvas to show the native build's screen at its read `number`."""
        stem = os.path.join(dumps, "%04d" % number)
        if os.path.exists(stem + ".png"):
            judge = lambda w, h, p, png=stem + ".png": screens.graphics_mismatches(p, w, h, png)
        else:
            judge = self.text_judge(stem)
        self.wait_for_screen(judge, 20, "the screen of read %d, before %s" % (number, key))

    def centre(self, element):
        return self.browser.evaluate(
            "(() => { const r = document.querySelector('%s').getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % element)

    def tap(self, element):
        x, y = self.centre(element)
        self.browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, element):
        x, y = self.centre(element)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def test_title_then_keys_reach_the_help_the_menu_and_the_dialogue(self):
        self.open()
        icon = self.browser.evaluate("fetch(document.querySelector('link[rel=icon]').href)"
                                     ".then(r => r.ok && r.headers.get('Content-Type'))")
        self.assertEqual(icon, "image/png", "the program's icon as the page's")
        self.assertFalse(os.path.exists(os.path.join(PAGE, "CMakeCache.txt")), "the page's folder is its own")
        self.drive(["t", "<Esc>", "b", "d", "<Enter>", "<Enter>", "a"], 7)

    def test_a_tap_ends_the_title_and_the_touch_keys_go_on(self):
        """A tap is Space; the Esc button and the device's keyboard, through the page's input, are keys."""
        dumps = self.native_dumps("<idle 3000000><Space><Esc>bd")
        self.open()
        self.wait_for_read(dumps, 1, "the tap")
        self.assertFalse(self.browser.evaluate("document.getElementById('keyboard').offsetParent"),
                         "no touch keys before a touch")
        self.tap("#screen")
        self.assertTrue(self.browser.wait_for("velmorixAudio.last && velmorixAudio.last.state === 'running'", 5),
                        "sound after the first tap")
        self.wait_for_read(dumps, 2, "Esc")
        self.tap("#touch [data-code=Escape]")
        self.wait_for_read(dumps, 3, "b")
        self.tap("#keyboard")
        self.assertTrue(self.browser.wait_for("document.activeElement.id === 'typing'", 5), "the device's keyboard")
        self.browser.call("Input.insertText", text="b")
        self.wait_for_read(dumps, 4, "d")
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').value"), "", "typed on")

    def test_a_click_in_automatic_mode_goes_on_to_the_next_picture(self):
        self.open("?a&stats")
        lit = lambda w, h, p: (w, h) != (640, 480) or not (any(p[0::4]) or any(p[1::4]) or any(p[2::4]))
        self.wait_for_screen(lit, 30, "an automatic picture")
        self.click("#screen")
        (_, line), = self.wait_console("stats: kind=attractor", 1, 30)[:1]
        steps = int(line.split("steps=")[1].split()[0])
        self.assertLess(steps, AUTOMATIC_SECONDS * 30000 * 0.96, "the picture ended at the click: " + line)
        self.assertEqual(self.browser.evaluate("getComputedStyle(document.getElementById('ended')).display"),
                         "none", "the program goes on")

    def test_the_help_is_a_tab_of_utf8_html_whose_links_all_load(self):
        self.open()
        links = self.browser.evaluate("[...document.querySelectorAll('a')].filter(a => a.innerText === 'About VELMORIX')"
                                      ".map(a => [a.target, a.href])")
        self.assertEqual(len(links), 1, "beside the controls")
        self.assertEqual({target for target, _ in links}, {"_blank"}, "a tab of its own")
        self.assertEqual(len({href for _, href in links}), 1)
        self.browser.call("Page.navigate", url=links[0][1])
        self.assertTrue(self.browser.wait_for("document.readyState === 'complete' && document.contentType", 20))
        self.assertEqual(self.browser.evaluate("document.contentType"), "text/html")
        self.assertEqual(self.browser.evaluate("document.characterSet"), "UTF-8")
        text = self.browser.evaluate("document.body.innerText")
        self.assertIn("Latööcarfian", text)
        for effect in readme_key_effects():
            self.assertIn(effect, text, "the README's keys")
        for option in ("?a", "?speed=N", "?stats"):
            self.assertIn(option, text)
        self.assertNotIn("cmake", text.lower(), "no build notes")
        statuses = self.browser.evaluate(
            "Promise.all([...document.querySelectorAll('a[href], link[href], img, script[src]')]"
            ".map(e => e.href || e.src).map(u => fetch(u).then(r => [u, r.status])))")
        self.assertTrue(statuses, "links")
        self.assertEqual([u for u, status in statuses if status != 200], [], "links that do not load")

    def test_every_failure_to_load_says_so_on_the_page(self):
        problem = "document.body && document.body.classList.contains('refused')"
        self.browser.call("Page.navigate", url="file://" + os.path.join(PAGE, "velmorix.html"))
        self.assertTrue(self.browser.wait_for(problem, 20), "a page opened as a file")
        self.assertIn("./scripts/web", self.browser.evaluate("document.getElementById('message').innerText"))
        self.browser.call("Network.enable")
        for blocked in ("velmorix.js", "velmorix.wasm"):
            with self.subTest(blocked):
                self.browser.call("Network.setBlockedURLs", urls=["*/" + blocked])
                self.browser.call("Page.navigate", url=self.base)
                self.assertTrue(self.browser.wait_for(problem, 20), "a message")
                self.assertIn(blocked, self.browser.evaluate("document.getElementById('message').innerText"))
                self.assertTrue(self.browser.evaluate("document.getElementById('loading').hidden"), "no more Loading")
        self.browser.call("Network.disable")

    def test_loading_until_the_first_frame_then_smooth_when_shrunk_and_sharp_when_enlarged(self):
        self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=LOADING_RECORDER)
        self.browser.call("Emulation.setDeviceMetricsOverride", width=412, height=915, deviceScaleFactor=2,
                          mobile=False)
        self.open()
        self.assertTrue(self.browser.wait_for("velmorixLoading.length === 2", 20), "frames")
        self.assertEqual(self.browser.evaluate("velmorixLoading"), [True, False], "up until the first frame")
        self.assertRegex(self.browser.evaluate("document.getElementById('loading').textContent"),
                         r"^Loading\u2026 [1-9][0-9]* KB", "the bytes read")
        self.assertEqual(self.browser.evaluate("fetch('velmorix.wasm').then(r => r.headers.get('Content-Encoding'))"),
                         "gzip", "sent compressed")
        self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 640", 20), "the title")
        # The title's 640 x 480, then the text screen's 720 x 400, on canvases of these sizes in CSS
        # pixels (a phone's at twice the density first: 824 device pixels wide).
        rendering = "getComputedStyle(document.getElementById('screen')).imageRendering"
        cases = [(None, "pixelated"), ((1024, 860), "pixelated"), ((412, 915), "auto"), ((680, 1000), "pixelated"),
                 ("<Space>", "auto"), ((1024, 860), "pixelated")]
        for change, wanted in cases:
            with self.subTest(change):
                if change == "<Space>":
                    self.press(" ")
                    self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 720", 20))
                elif change:
                    self.browser.call("Emulation.setDeviceMetricsOverride", width=change[0], height=change[1],
                                      deviceScaleFactor=1, mobile=False)
                self.browser.wait_for("%s === '%s'" % (rendering, wanted), 5)
                self.assertEqual(self.browser.evaluate(rendering), wanted)

    def press(self, key):
        named = {"<Esc>": ("Escape", "Escape", "", 27), "<Enter>": ("Enter", "Enter", "\r", 13),
                 "<Tab>": ("Tab", "Tab", "", 9), "<Space>": ("Space", " ", " ", 32)}
        if key in named:
            code, name, text, vk = named[key]
            self.browser.key(code, name, text, vk=vk)
        else:
            self.browser.type_text(key)

    def test_a_picture_develops_and_tab_saves_what_the_canvas_showed(self):
        self.open()
        self.browser.wait_for("document.getElementById('screen').width === 640", 20)
        self.assertEqual(self.browser.evaluate("velmorixAudio.contexts"), 0, "no sound before a key")
        self.drive(PICTURE_KEYS, 6)  # then the constants, whose exponent differs in bits from the native one
        self.assertEqual(self.browser.evaluate("velmorixAudio.contexts"), 1, "sound from the first key on")
        lit = []
        for _ in range(3):
            time.sleep(1.5)
            width, height, pixels = self.canvas()
            self.assertEqual((width, height), (640, 480), "mode 101h")
            lit.append(sum(1 for i in range(0, len(pixels), 4) if pixels[i] or pixels[i + 1] or pixels[i + 2]))
        self.assertTrue(lit[0] < lit[1] < lit[2], "the picture grows: %s lit pixels" % lit)
        # A paced picture may stand still between frames: the key then paints nothing new.
        self.browser.evaluate("window.velmorixFrames = []")
        self.assertTrue(self.browser.wait_for("window.velmorixFrames.length > 0", 20), "a frame of the picture")
        self.press("x")
        time.sleep(1.0)
        # The recording ends at the prompt, before the save's frames.
        frames = self.browser.evaluate("window.velmorixKept = velmorixFrames; velmorixFrames = null;"
                                       " velmorixKept.length")  # the last is the prompt
        self.press("<Tab>")
        gif = self.download("velmori1.gif")
        tones = self.browser.evaluate("velmorixAudio.tones")
        self.assertTrue(tones and all(hz > 0 for hz in tones), "the save's tune on the speaker: %s" % tones)
        self.assertGreaterEqual(frames, 2, "the picture as stopped, then the prompt")
        width, height, pixels = self.recorded_frame(frames - 2)
        self.assertEqual(screens.gif_mismatches(pixels, width, height, gif), 0,
                         "the saved file is the picture the canvas showed before the prompt")
        width, height, pixels = self.recorded_frame(frames - 1)
        self.assertGreater(screens.gif_mismatches(pixels, width, height, gif), 0, "the prompt was shown")

    def test_an_interactive_picture_is_paced_and_ctrl_f12_raises_it(self):
        self.open("?stats")
        self.drive(PICTURE_KEYS, 6)
        self.assertTrue(self.browser.wait_for("document.title.includes('30000 steps/s')", 20), "the pace in the title")
        self.browser.key("F12", "F12", modifiers=2, vk=123)  # Ctrl+F12
        self.assertTrue(self.browser.wait_for("document.title.includes('60000 steps/s')", 20),
                        "Ctrl+F12 steps it up at once: " + self.browser.evaluate("document.title"))
        self.press("x")
        (_, line), = self.wait_console("stats: kind=attractor", 1, 30)[:1]
        self.assertTrue(line.rstrip().endswith("speed=60000"), line)
        steps = int(line.split("steps=")[1].split()[0])
        seconds = float(line.split("seconds=")[1].split()[0])
        # A busy machine can only make it slower: never faster than the higher pace.
        self.assertLessEqual(steps, 60000 * seconds + 5000, line)

    def test_a_map_on_one_thread_equals_the_map_under_node(self):
        node_dir = os.path.join(self.work, "node")
        os.makedirs(node_dir)
        # The last key behind the type-ahead that the map's start clears.
        script = "".join(MAP_KEYS[:-1]) + "<idle 5>" + MAP_KEYS[-1] + "<idle 1000><Tab><idle 5>"
        run_node(["--headless", "--clock=1700000000", "--keys=" + script], node_dir)
        node_gif = os.path.join(node_dir, "velmori1.gif")
        self.assertTrue(os.path.exists(node_gif), "node saved the map")
        self.open("?stats")
        self.drive(MAP_KEYS, len(MAP_KEYS))
        self.wait_console("stats: kind=map", 1, 120)
        self.press("<Tab>")
        page_gif = self.download("velmori1.gif")
        if os.environ.get("VELMORIX_KEEP"):
            shutil.copy(page_gif, os.path.join(os.environ["VELMORIX_KEEP"], "page.gif"))
            shutil.copy(node_gif, os.path.join(os.environ["VELMORIX_KEEP"], "node.gif"))
        self.assertEqual(open(page_gif, "rb").read(), open(node_gif, "rb").read(), "the same file, bit for bit")

    def test_after_the_end_the_page_starts_again_and_the_names_go_on(self):
        self.open("?stats")
        self.drive(MAP_KEYS, len(MAP_KEYS))
        self.wait_console("stats: kind=map", 1, 120)
        size = "(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.width, r.height]; })()"
        before = self.browser.evaluate(size)
        self.press("<Tab>")
        self.download("velmori1.gif")
        self.assertTrue(self.browser.wait_for("document.querySelectorAll('#saved a').length === 1", 5))
        self.assertEqual(self.browser.evaluate(size), before, "the link takes room kept for it")
        self.assert_in_view("with a saved file's link")
        # The grid prompt, the save's result, the summary; the menu's Esc; the exit picture's key.
        for key in ["n", "z", "z", "z", "<Esc>", "q"]:
            time.sleep(0.6)
            self.press(key)
        self.assertTrue(self.browser.wait_for("getComputedStyle(document.getElementById('ended')).display !== 'none'",
                                              20), "the page offers to start again")
        self.assert_in_view("after the end", "again")
        self.assertEqual(self.browser.evaluate("getComputedStyle(document.getElementById('keys')).display"), "none",
                         "the key hints go with the program")
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "again", "Start again has the focus")
        self.browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=860, deviceScaleFactor=1,
                          mobile=False)
        self.press("<Enter>")
        self.drive(MAP_KEYS, len(MAP_KEYS))
        self.wait_console("stats: kind=map", 2, 120)
        self.press("<Tab>")
        self.download("velmori2.gif")

    def refusal(self, query):
        self.browser.call("Page.navigate", url=self.base + query)
        self.assertTrue(self.browser.wait_for("document.body && document.body.classList.contains('refused')", 20),
                        "a message")
        return self.browser.evaluate("document.getElementById('refused').innerText")

    def test_address_options_are_read_or_refused_in_the_pages_words_where_the_picture_would_be(self):
        for value in ("0", "-5", "abc", "1e5", "99999999999"):
            with self.subTest(value):
                shown = self.refusal("?speed=" + value)
                self.assertIn("?speed", shown)
                self.assertIn(value, shown)
                self.assertNotIn("--speed", shown, "the page's words, not the command line's")
                self.assertTrue(self.browser.evaluate("document.getElementById('defaults').href")
                                .endswith("/velmorix.html"), "a way on with the defaults")
                self.assert_in_view("refused", "refused")
                view, refused = [self.browser.evaluate("(() => { const r = document.getElementById('%s')"
                                                       ".getBoundingClientRect(); return [r.top, r.bottom]; })()" % e)
                                 for e in ("view", "refused")]
                self.assertTrue(view[0] <= refused[0] < refused[1] <= view[1], "where the picture would be")
                self.browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=860,
                                  deviceScaleFactor=1, mobile=False)
        for query, named in (("?x=1", "?x"), ("?a&a", "?a"), ("?a=maybe", "maybe"), ("?stats=2", "2")):
            with self.subTest(query):
                self.assertIn(named, self.refusal(query))
        self.refusal("?a&speed=0")
        self.assertTrue(self.browser.evaluate("document.getElementById('defaults').href").endswith("/velmorix.html?a"),
                        "the defaults keep automatic mode")
        self.assertEqual(self.console_lines("usage"), [], "the command line's usage stays off the console")
        self.open("?a=0&stats=no")
        self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 640", 20), "the title")
        self.assertFalse(self.browser.evaluate("document.body.classList.contains('automatic')"), "?a=0 is off")

    def test_sound_starts_at_the_first_activation_though_the_first_key_was_esc(self):
        self.browser.call("Log.enable")  # the browser's own warnings, such as a context not allowed to start
        self.open()
        self.drive(["<Esc>", "<Esc>"], 2)  # the title's end and the help's: no activation
        self.wait_for_screen(self.text_judge(os.path.join(self.native_dumps("<idle 3000000><Esc><Esc>z"), "0003")),
                             20, "the menu")
        self.press("z")  # a wrong key in the menu: the beep
        self.assertTrue(self.browser.wait_for("velmorixAudio.last.state === 'running' && velmorixAudio.heard.length",
                                              10), "the beep is heard: %s" % self.browser.evaluate("velmorixAudio.tones"))
        warnings = [e["params"] for e in self.browser.events
                    if e.get("method") == "Runtime.consoleAPICalled" and e["params"]["type"] in ("warning", "error")
                    or e.get("method") == "Log.entryAdded" and e["params"]["entry"]["level"] in ("warning", "error")
                    and e["params"]["entry"].get("url", "") != ""]  # not the test's own readback
        self.assertEqual(warnings, [], "a quiet console: %s" % [w.get("entry", w) for w in warnings])

    def keys_seen(self, script):
        """Each key press's code and whether something on the page cancelled it, in an order
        that survives a reload."""
        return self.browser.evaluate(script + "; JSON.parse(sessionStorage.velmorixKeys || '[]')")

    def test_the_browser_keeps_its_own_keys_and_the_program_takes_its_own(self):
        self.open()
        self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 640", 20), "the title")
        self.keys_seen("addEventListener('keydown', (e) => { const seen = JSON.parse(sessionStorage.velmorixKeys || '[]');"
                       " seen.push([e.code, e.ctrlKey, e.defaultPrevented]);"
                       " sessionStorage.velmorixKeys = JSON.stringify(seen); })")
        self.browser.key("Tab", "Tab", vk=9)
        self.browser.key("F12", "F12", modifiers=2, vk=123)  # Ctrl+F12, the pace
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "screen", "Tab stays the program's")
        self.browser.key("Equal", "=", modifiers=2, vk=187)  # Ctrl+=, zoom
        self.browser.key("KeyF", "f", modifiers=2, vk=70)  # Ctrl+F, find
        self.browser.key("ArrowLeft", "ArrowLeft", modifiers=1, vk=37)  # Alt+Left, back
        self.browser.key("Tab", "Tab", modifiers=8, vk=9)  # Shift+Tab
        self.assertTrue(self.browser.evaluate("!!document.activeElement.closest('#links')"), "Shift+Tab leads to the links")
        self.browser.key("F5", "F5", vk=116)  # reload, last
        self.browser.wait_for("document.readyState === 'complete'", 20)
        seen = self.keys_seen("0")
        self.assertEqual(seen, [["Tab", False, True], ["F12", True, True], ["Equal", True, False], ["KeyF", True, False],
                                ["ArrowLeft", False, False], ["Tab", False, False], ["F5", False, False]])

    def view_fits(self, what):
        """The canvas at 4:3, as large as the view around it allows."""
        view, screen = [self.browser.evaluate("(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                                              " return [r.width, r.height]; })()" % e) for e in ("view", "screen")]
        self.assertAlmostEqual(screen[0] * 3, screen[1] * 4, delta=4, msg="4:3 %s" % what)
        self.assertAlmostEqual(screen[0], min(view[0], view[1] * 4 / 3), delta=1.5, msg="as large as it fits %s" % what)

    def test_full_screen_keeps_4_3_in_each_mode_and_esc_reaches_the_program(self):
        keys = ["<Space>", "<Esc>", "a", "d", "<Enter>", "<Enter>"] + list("aaaa") + ["<Enter>"] * 8 + ["a"]  # mode 13h
        dumps = self.native_dumps("<idle 3000000>" + "".join(keys[:6]))
        self.open()
        self.wait_for_read(dumps, 1, "full screen")
        self.click("#full")
        self.assertTrue(self.browser.wait_for("document.fullscreenElement && document.fullscreenElement.id", 10) == "stage",
                        "the stage, not the canvas, in full screen")
        self.assertTrue(self.browser.wait_for("document.getElementById('stage').dataset.keysLocked", 10))
        self.assertIn("leave", self.browser.evaluate("document.getElementById('note').textContent"), "how to leave")
        self.view_fits("at the title, 640 x 480")
        locked = self.browser.evaluate("document.getElementById('stage').dataset.keysLocked") == "yes"
        for number, key in enumerate(keys, start=1):
            if number <= 6:
                self.wait_for_read(dumps, number, key)
            else:
                time.sleep(0.3)
            if number == 2:
                self.view_fits("in the text mode, 720 x 400")
                if not locked:
                    break
            self.press(key)
        if locked:  # Esc went to the program, and full screen stayed
            self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 320", 20), "mode 13h")
            self.assertEqual(self.browser.evaluate("document.fullscreenElement && document.fullscreenElement.id"), "stage")
            self.view_fits("in mode 13h, 320 x 200")
            self.keep_picture("full-screen-mode-13h.png")
            # Stopped, past the save prompt and the summary, to the menu: mode 107h with the same constants.
            for key in ["x", "z", "z", "e", "d", "<Enter>", "<Enter>"] + list("aaaa") + ["<Enter>"] * 8 + ["a"]:
                time.sleep(0.6)
                self.press(key)
            self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 1280", 20), "mode 107h")
            self.view_fits("in mode 107h, 1280 x 1024")
        self.click("#full")
        self.assertTrue(self.browser.wait_for("document.fullscreenElement === null", 10), "the button leaves it")

    def phone(self, width, height):
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3,
                          mobile=True)
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def keep_picture(self, name):
        """A screenshot of the page, kept in VELMORIX_PICTURES when it is set."""
        folder = os.environ.get("VELMORIX_PICTURES")
        if folder:
            data = self.browser.call("Page.captureScreenshot", format="png")["data"]
            open(os.path.join(folder, name), "wb").write(base64.b64decode(data))

    def test_a_phone_on_its_side_gives_the_picture_the_height(self):
        for width, height in ((844, 390), (640, 360), (390, 844)):
            with self.subTest("%dx%d" % (width, height)):
                self.phone(width, height)
                self.open()
                self.assertTrue(self.browser.wait_for("document.getElementById('screen').width === 640", 20))
                for name in ("screen", "full", "keyboard", "sound"):
                    left, top, right, bottom = self.browser.evaluate(
                        "(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                        " return [r.left, r.top, r.right, r.bottom]; })()" % name)
                    self.assertTrue(0 <= left < right <= width and 0 <= top < bottom <= height,
                                    "%s: %s outside the viewport" % (name, (left, top, right, bottom)))
                    if name == "screen":
                        self.assertAlmostEqual((right - left) * 3, (bottom - top) * 4, delta=4)
                        self.assertGreaterEqual(bottom - top, 0.6 * height if width > height else 0.3 * height,
                                                "the picture's share of the height")
                self.keep_picture("phone-%dx%d.png" % (width, height))
                self.tap("#full")
                self.assertTrue(self.browser.wait_for("document.fullscreenElement !== null", 10), "full screen by a tap")
                self.view_fits("in full screen at %dx%d" % (width, height))
                self.keep_picture("phone-%dx%d-full-screen.png" % (width, height))
                self.browser.evaluate("document.exitFullscreen()")

    def test_the_controls_mute_pause_pace_and_scale(self):
        self.open()
        dumps = self.native_dumps("<idle 3000000>t<Esc>zbd")  # read 3 the menu, read 5 the dialogue
        for number, key in enumerate(["t", "<Esc>"], start=1):
            self.wait_for_read(dumps, number, key)
            self.press(key)
        self.wait_for_read(dumps, 3, "the controls")
        self.assertTrue(self.browser.wait_for("document.getElementById('pace').textContent === '30000 steps/s'", 10))
        self.click("#faster")
        self.assertTrue(self.browser.wait_for("document.getElementById('pace').textContent === '60000 steps/s'", 10))
        self.click("#slower")
        self.assertTrue(self.browser.wait_for("document.getElementById('pace').textContent === '30000 steps/s'", 10))

        self.click("#pause")
        self.assertTrue(self.browser.wait_for("!document.getElementById('paused').hidden", 10), "a paused indicator")
        self.click("#pause")
        self.assertTrue(self.browser.wait_for("document.getElementById('paused').hidden", 10), "going on")

        self.click("#sound")
        self.browser.evaluate("velmorixAudio.levels = []; velmorixAudio.tones = []")
        self.press("z")  # the beep
        self.assertTrue(self.browser.wait_for("velmorixAudio.tones.length && velmorixAudio.levels.length >= 2", 10))
        self.assertEqual(set(self.browser.evaluate("velmorixAudio.levels")), {0}, "muted")
        self.click("#sound")
        self.browser.evaluate("velmorixAudio.levels = []; velmorixAudio.tones = []")
        self.press("z")
        self.assertTrue(self.browser.wait_for("velmorixAudio.tones.length === 2 && velmorixAudio.levels.at(-1) === 0", 10),
                        "both beeps, to their end")
        self.assertTrue(self.browser.evaluate("velmorixAudio.levels.some(v => v > 0)"), "sound again")
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "screen", "the keys still go to the program")

        self.wait_for_read(dumps, 3, "pause")
        self.click("#pause")
        self.assertTrue(self.browser.wait_for("!document.getElementById('paused').hidden", 10))
        self.browser.evaluate("velmorixAudio.tones = []")
        self.press("z")  # swallowed, as after the Pause key
        self.assertTrue(self.browser.wait_for("document.getElementById('paused').hidden", 10))
        self.press("b")
        self.wait_for_read(dumps, 5, "the dialogue")
        self.assertEqual(self.browser.evaluate("velmorixAudio.tones"), [], "the program was held: no beep for z")

        rendering = "getComputedStyle(document.getElementById('screen')).imageRendering"
        for choice, wanted in (("smooth", "auto"), ("sharp", "pixelated")):
            self.browser.evaluate("(() => { const s = document.getElementById('scaling'); s.value = '%s';"
                                  " s.dispatchEvent(new Event('change')); })()" % choice)
            self.assertEqual(self.browser.evaluate(rendering), wanted, choice)

    def memory(self):
        """After a full collection: the instances alive, the JS heap and its backing stores
        (which hold the instances' memories), the AudioContexts open."""
        self.browser.call("HeapProfiler.collectGarbage")
        heap = self.browser.call("Runtime.getHeapUsage")
        live = self.browser.evaluate("velmorixInstances.filter(r => r.deref()).length")
        return live, heap["usedSize"] + heap["backingStorageSize"], self.browser.evaluate("velmorixAudio.open")

    def test_twenty_restarts_leave_memory_and_sound_where_they_were(self):
        self.open("?a")
        running = ("document.getElementById('screen').width === 640 && !document.body.classList.contains('ended')"
                   " && velmorixInstances.length === %d")
        for restart in range(22):  # measured from the first restart on, when the sound is there
            self.assertTrue(self.browser.wait_for(running % (restart + 1), 30), "start %d" % restart)
            if restart == 1:
                before = self.memory()
            if restart < 21:
                self.press("<Esc>")  # the automatic pictures end
                self.assertTrue(self.browser.wait_for("document.body.classList.contains('ended')", 30))
                self.press("<Enter>")  # Start again
        after = self.memory()
        print("\n  20 restarts: instances %d -> %d, heap and backing stores %.1f -> %.1f MB, AudioContexts %d -> %d"
              % (before[0], after[0], before[1] / 1e6, after[1] / 1e6, before[2], after[2]), file=sys.stderr)
        self.assertEqual(after[0], 1, "only the running program's instance is alive")
        self.assertLess(after[1], before[1] + 4e6, "memory")
        self.assertEqual((before[2], after[2]), (1, 1), "one AudioContext for the page")

    def test_stats_count_only_the_time_the_page_was_shown(self):
        self.open("?a&stats")
        lit = lambda w, h, p: (w, h) != (640, 480) or not (any(p[0::4]) or any(p[1::4]) or any(p[2::4]))
        self.wait_for_screen(lit, 30, "an automatic picture")
        tab = self.browser.call("Target.createTarget", url="about:blank", background=False)["targetId"]
        self.assertTrue(self.browser.wait_for("document.hidden", 10), "hidden behind another tab")
        time.sleep(3)  # the hidden period, whose timers the browser throttles
        self.browser.call("Target.closeTarget", targetId=tab)
        self.assertTrue(self.browser.wait_for("!document.hidden", 10), "shown again")
        (_, line), = self.wait_console("stats: kind=attractor", 1, 60)[:1]
        rate = float(line.split(" rate=")[1].split()[0])
        self.assertGreater(rate, 30000 * 0.9, "the pace over the time shown: " + line)

    def test_an_automatic_picture_takes_its_time_at_the_default_pace(self):
        self.open("?a&stats")
        lines = self.wait_console("stats: kind=attractor", 2, 60)
        kinds = {event["params"]["type"] for event in self.browser.events
                 if event.get("method") == "Runtime.consoleAPICalled"
                 and str(event["params"]["args"][0].get("value", "")).startswith("stats:")}
        self.assertEqual(kinds, {"log"}, "the figures are ordinary console lines")
        (first_at, first), (second_at, second) = lines[:2]
        seconds = float(second.split("seconds=")[1].split()[0])
        print("\n  automatic picture: %.2f s by the program, %.2f s between its end and the one before"
              % (seconds, second_at - first_at), file=sys.stderr)
        # Paced, it cannot be quicker; a busy machine may make it slower, which is no fault.
        self.assertGreaterEqual(seconds, AUTOMATIC_SECONDS * 0.9)
        self.assertGreaterEqual(second_at - first_at, seconds * 0.99, "the page's clock agrees")


def readme_key_effects():
    """The third cell of each row of the README's table of keys, without its Markdown."""
    section = open(os.path.join(SOURCE, "README.md"), encoding="utf-8").read().split("\n## Keys\n")[1].split("\n#")[0]
    rows = [line for line in section.split("\n") if line.startswith("| ")]
    return [row.split(" | ")[2].rstrip(" |").replace("`", "") for row in rows[1:]]


# The last few frames put on the canvas, kept while window.velmorixFrames is an array.
FRAME_RECORDER = """
window.velmorixFrames = null;
const putImageData = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (image) {
  if (window.velmorixFrames) {
    window.velmorixFrames.push([image.width, image.height, new Uint8ClampedArray(image.data)]);
    if (window.velmorixFrames.length > 4) window.velmorixFrames.shift();
  }
  return putImageData.apply(this, arguments);
};
// Web Audio as the page meets it, with each context made and each tone's pitch counted.
// Each tone's pitch, those set while the context ran (heard), and each loudness asked for.
window.velmorixAudio = { contexts: 0, open: 0, last: null, tones: [], heard: [], levels: [] };
if (window.AudioContext) {
  const RealContext = window.AudioContext;
  window.AudioContext = class extends RealContext {
    constructor(...args) { super(...args); velmorixAudio.contexts++; velmorixAudio.open++; velmorixAudio.last = this; }
    close() { velmorixAudio.open--; return super.close(); }
    createOscillator() {
      const oscillator = super.createOscillator();
      const pitch = oscillator.frequency, set = pitch.setValueAtTime.bind(pitch);
      pitch.setValueAtTime = (hz, at) => {
        velmorixAudio.tones.push(hz);
        if (this.state === 'running') velmorixAudio.heard.push(hz);
        return set(hz, at);
      };
      return oscillator;
    }
    createGain() {
      const gain = super.createGain(), level = gain.gain, set = level.setTargetAtTime.bind(level);
      level.setTargetAtTime = (value, at, constant) => { velmorixAudio.levels.push(value); return set(value, at, constant); };
      return gain;
    }
  };
}
// Every instance of the program, weakly: those still alive after a collection are held.
window.velmorixInstances = [];
for (const name of ['instantiate', 'instantiateStreaming']) {
  const real = WebAssembly[name];
  WebAssembly[name] = function () {
    return real.apply(this, arguments).then((r) => { velmorixInstances.push(new WeakRef(r.instance || r)); return r; });
  };
}
function velmorixBase64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 32768) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
  return btoa(s);
}
"""
# Whether the loading indicator was on the page at each of the first two frames.
LOADING_RECORDER = """
window.velmorixLoading = [];
const putLoading = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function () {
  if (velmorixLoading.length < 2) velmorixLoading.push(!document.getElementById('loading').hidden);
  return putLoading.apply(this, arguments);
};
"""
CANVAS_PIXELS = """(() => { const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  return [c.width, c.height, velmorixBase64(d)]; })()"""
RECORDED_FRAME = "(() => { const f = window.velmorixKept[%d]; return [f[0], f[1], velmorixBase64(f[2])]; })()"


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    names = sys.argv[3:]  # tests by name, e.g. Page.test_a_map_on_one_thread_equals_the_map_under_node
    loader = unittest.defaultTestLoader
    module = sys.modules[__name__]
    suite = loader.loadTestsFromNames(names, module) if names else loader.loadTestsFromModule(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    # A test with failing subtests counts once.
    failed = len({getattr(test, "test_case", test).id() for test, _ in result.failures + result.errors})
    skipped = len(result.skipped)
    for test, reason in result.skipped:
        print("skipped %s: %s" % (test.id().split(".", 1)[1], reason))
    print("web: %d passed, %d failed, %d skipped" % (result.testsRun - failed - skipped, failed, skipped))
    sys.exit(1 if failed else 0)
