"""bench/web's measurements: the program's own --stats rates, native and in the page."""
import gzip
import os
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "browser"))
import cdp  # noqa: E402
import serve  # noqa: E402

NATIVE, WEB, ROUNDS = sys.argv[1], os.path.join(sys.argv[2], "page"), int(sys.argv[3])  # the served folder
DEFAULTS = ["d", "<Enter>", "<Enter>"] + list("aaaa") + ["<Enter>"] * 8
# Mode 101h: the Standard defaults' attractor, and a Gamma map.
ATTRACTOR = ["t", "<Esc>", "b"] + DEFAULTS + ["a"]
MAP = ["t", "<Esc>", "b", "c", "<Enter>", "<Enter>", "a", "b", "a", "x"]
NAMED = {"<Esc>": ("Escape", "Escape", "", 27), "<Enter>": ("Enter", "Enter", "\r", 13)}


def rate(text, kind):
    line = next(l for l in text.splitlines() if l.startswith("stats: kind=" + kind))
    return float(line.split(" rate=")[1].split()[0])


def native(kind, threads):
    keys = ("t<Esc>b" + "".join(DEFAULTS) + "a<idle 40000000>x<idle 1>y" if kind == "attractor"
            else "t<Esc>bc<Enter><Enter>aba<idle 5>x<idle 100000>n<idle 1>m")
    with tempfile.TemporaryDirectory() as work:
        result = subprocess.run([os.path.join(NATIVE, "velmorix"), "--headless", "--stats", "--threads=%d" % threads,
                                 "--keys=" + keys], cwd=work, capture_output=True, text=True)
    return rate(result.stderr, kind)


def press(browser, key):
    if key in NAMED:
        code, name, text, vk = NAMED[key]
        browser.key(code, name, text, vk=vk)
    else:
        browser.type_text(key)


def stats_lines(browser, kind):
    browser.evaluate("0")
    return [" ".join(str(a.get("value", "")) for a in e["params"]["args"]) for e in browser.events
            if e.get("method") == "Runtime.consoleAPICalled"
            and str(e["params"]["args"][0].get("value", "")).startswith("stats: kind=" + kind)]


def page(url, kind, chromium):
    with tempfile.TemporaryDirectory() as downloads:
        browser = cdp.Chromium(chromium, downloads)
        try:
            browser.call("Page.navigate", url=url + "?stats&speed=max")
            time.sleep(4)  # the title to its end
            for key in ATTRACTOR if kind == "attractor" else MAP:
                press(browser, key)
                time.sleep(0.4)
            if kind == "attractor":
                time.sleep(5)
                press(browser, "x")
            end = time.monotonic() + 120
            while not stats_lines(browser, kind) and time.monotonic() < end:
                time.sleep(0.2)
            return rate(stats_lines(browser, kind)[0], kind)
        finally:
            browser.close()


def main():
    chromium = cdp.find_chromium()
    server = serve.serve(WEB, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/velmorix.html" % server.server_address[1]
    cores = os.cpu_count()
    for kind, unit in (("attractor", "steps"), ("map", "pixels")):
        for _ in range(ROUNDS):
            one = native(kind, 1)
            many = native(kind, cores) if kind == "map" else one
            web = page(url, kind, chromium)
            extra = " native with %d threads %.0f, ratio %.3f" % (cores, many, web / many) if kind == "map" else ""
            print("%-9s page %.0f %s/s, native (1 thread) %.0f, ratio %.3f;%s"
                  % (kind, web, unit, one, web / one, extra), flush=True)
    server.shutdown()
    for name in ("velmorix.wasm", "velmorix.js", "velmorix.html"):
        data = open(os.path.join(WEB, name), "rb").read()
        print("%-14s %8d bytes, %7d gzipped" % (name, len(data), len(gzip.compress(data, 9))))


main()
