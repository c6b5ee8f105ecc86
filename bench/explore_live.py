#!/usr/bin/python3
"""The atlas live: the SDL window at 1920x1080 under an Xvfb of its own, zoomed by xdotool's
wheel at 30 steps a second (frames a second and the exact share from --stats, then the CPU
share at rest from /proc), on all cores and on two (taskset); and the page at 1280x720 in
headless Chromium, zoomed by wheel events (frames a second, then the time to the exact map).
The machine's load average is printed beside, as other work shares its cores.
Usage: explore_live.py NATIVE_BUILD [WEB_BUILD]"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "web"))
NATIVE = os.path.abspath(sys.argv[1])
WEB = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] != "--page" else None


def own_display(size):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        number += os.read(read, 1)
    os.close(read)
    return server, ":" + number.decode().strip()


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def window(cores, extra=()):
    server, display = own_display("1920x1080x24")
    env = dict(os.environ, DISPLAY=display)
    work = tempfile.mkdtemp(prefix="velmorix-explore-live-")
    command = [os.path.join(NATIVE, "velmorix"), "explore", "--stats", "--history=", "--posters=" + work] + list(extra)
    if cores:
        command = ["taskset", "-c", cores] + command
    err = open(os.path.join(work, "stats"), "w+")
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=err)
    try:
        lines = lambda: open(err.name).read().split("\n")
        while not any(l.startswith("frames=") for l in lines()):
            time.sleep(0.1)
        subprocess.run(["xdotool", "mousemove", "600", "500"], env=env)
        before = len(lines())
        subprocess.run(["xdotool", "click", "--repeat", "150", "--delay", "33", "4"], env=env)  # 5 s
        during = [l for l in lines()[before:] if l.startswith("frames=")][1:]  # whole seconds of the zoom
        moved = time.monotonic()
        while not lines()[-2].endswith("exact=100% points=0") if len(lines()) > 1 else True:
            time.sleep(0.05)
            if time.monotonic() - moved > 20:
                break
        rested = time.monotonic() - moved
        time.sleep(1)
        t0, c0 = time.monotonic(), cpu_seconds(program.pid)
        time.sleep(5)
        share = (cpu_seconds(program.pid) - c0) / (time.monotonic() - t0)
        frames = [int(l.split()[0].split("=")[1]) for l in during]
        exact = [l.split()[1] for l in during]
        print("window 1920x1080 on %s%s: %s frames a second while zooming (least %d), exact shares %s; "
              "at rest within %.1f s (the stats' second included); CPU at rest %.2f%% of a core"
              % ("cores " + cores if cores else "all cores", " ".join(extra), frames, min(frames) if frames else 0, exact, rested,
                 100 * share))
    finally:
        program.terminate()
        program.wait()
        err.close()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


def page(isolated):
    import cdp
    import explore_page_test
    handler = functools.partial(explore_page_test.Isolated if isolated else explore_page_test.Quiet,
                                directory=os.path.join(WEB, "page"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    work = tempfile.mkdtemp(prefix="velmorix-explore-page-")
    browser = cdp.Chromium(cdp.find_chromium(), work)
    try:
        browser.call("Page.navigate", url="http://127.0.0.1:%d/explore.html?size=1280x720" % server.server_address[1])
        browser.wait_for("window.atlas && atlas.ready", 120)
        loaded = time.monotonic()
        browser.wait_for("atlas.describe && atlas.describe().includes('exact=1')", 120)
        whole = time.monotonic() - loaded  # the reference: the whole map from nothing
        isolated = browser.evaluate("self.crossOriginIsolated")
        start_frames, start = browser.evaluate("atlas.frames"), time.monotonic()
        while time.monotonic() - start < 5:
            browser.call("Input.dispatchMouseEvent", type="mouseWheel", x=400, y=300, deltaX=0, deltaY=-25)
            time.sleep(0.033)
        rate = (browser.evaluate("atlas.frames") - start_frames) / (time.monotonic() - start)
        moved = time.monotonic()
        browser.wait_for("atlas.describe().includes('exact=1')", 60)
        threads = browser.evaluate("atlas.threads")
        print("page 1280x720, %d thread(s) (cross-origin isolated: %s): %.1f frames a second while zooming; "
              "exact %.2f s after the last move, against %.2f s for the whole map from nothing at the start"
              % (threads, isolated, rate, time.monotonic() - moved, whole))
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


print("load average before:", open("/proc/loadavg").read().split()[:3])
if "--page" not in sys.argv:
    window(None)
    window("0,1")
if WEB:
    page(False)
    page(True)
print("load average after:", open("/proc/loadavg").read().split()[:3])
