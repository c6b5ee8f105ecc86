#!/usr/bin/python3
"""velmorix render against what a Python user would write instead, with numba, on this machine.

  /usr/bin/python3 bench/numba_compare.py PATH/TO/velmorix

(a) Standard's attractor as one orbit on one thread, histogrammed into a 3840x2160 array, in
    the way of the usual datashader examples: points a second.
(b) Gamma's exponent map at 640x480 by the program's estimator (skip 100 steps, then 100 with a
    second point kept at distance 1e-6, the mean of -log r), rows in parallel with prange.
Then velmorix render for the same work, by wall time; every figure is velmorix / numba, measured
in this run. numba's compile time is left out: each function is called once before timing.
"""
import math
import os
import subprocess
import sys
import tempfile
import time

import numba
import numpy as np
from numba import njit, prange

WIDTH, HEIGHT = 3840, 2160
A, B, C, D = -0.966918, 2.879879, 0.765145, 0.744728
X0 = Y0 = 0.1
XMIN, XMAX, YMIN, YMAX = -2.4, 2.4, -1.5, 1.5  # -1.8,1.8,-1.5,1.5 widened to 16:9, as render does
UNPLOTTED = 198


@njit(cache=False)
def standard_orbit(n, a, b, c, d, x, y, xmin, xmax, ymin, ymax, counts):
    h, w = counts.shape
    sx = w / (xmax - xmin)
    sy = h / (ymax - ymin)
    for i in range(n):
        nx = math.sin(y * b) + c * math.sin(x * b)
        ny = math.sin(x * a) + d * math.sin(y * a)
        if i >= UNPLOTTED:
            tx = (x - xmin) * sx
            ty = (y - ymin) * sy
            if tx > -1.0 and tx < w and ty > -1.0 and ty < h:
                counts[int(ty), int(tx)] += 1
        x = nx
        y = ny
    return x + y


@njit
def gamma_step(a, b, x, y):
    sxb = math.sin(x * b)
    sya = math.sin(y * a)
    return abs(math.sin(y * b)) + sxb * sxb, abs(math.sin(x * a)) + sya * sya


@njit
def gamma_exponent(a, b, x, y, skip, total):
    e = 1e-6
    for _ in range(skip):
        x, y = gamma_step(a, b, x, y)
    xe = x + e
    ye = y
    s = 0.0
    for _ in range(total - skip):
        nx, ny = gamma_step(a, b, x, y)
        ex, ey = gamma_step(a, b, xe, ye)
        dx = ex - nx
        dy = ey - ny
        dist = math.sqrt(dx * dx + dy * dy)
        if dist == 0.0:
            dist = 1e-12
        r = e / dist
        xe = nx + dx * r
        ye = ny + dy * r
        x = nx
        y = ny
        s -= math.log(r)
    return s / (total - skip)


@njit(parallel=True)
def gamma_map(width, height, out):
    for row in prange(height):
        b = -3.0 + row * (6.0 / height)
        for col in range(width):
            v = gamma_exponent(-3.0 + col * (6.0 / width), b, 0.1, 0.1, 100, 200)
            if v != v:
                out[row, col] = 0
            else:
                v = min(max(v, -1.9), 1.9)
                out[row, col] = int((v + 2.0) * 64.0)


def best_of(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def velmorix_seconds(binary, args, runs=2):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "poster.png")
        return best_of(runs, lambda: subprocess.run([binary, "render", "--quiet", *args, "-o", out], check=True))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    print(f"numba {numba.__version__}, numpy {np.__version__}, {numba.config.NUMBA_NUM_THREADS} numba threads, "
          f"{os.cpu_count()} hardware threads")

    # (a) the attractor
    counts = np.zeros((HEIGHT, WIDTH), dtype=np.uint32)
    standard_orbit(1000, A, B, C, D, X0, Y0, XMIN, XMAX, YMIN, YMAX, counts)  # compiles
    n = 100_000_000
    numba_orbit = best_of(3, lambda: standard_orbit(n, A, B, C, D, X0, Y0, XMIN, XMAX, YMIN, YMAX, counts))
    numba_points = n / numba_orbit
    size = f"--size={WIDTH}x{HEIGHT}"
    small, large = 2_000_000_000, 20_000_000_000
    t_small = velmorix_seconds(binary, [size, f"--points={small}"])
    t_large = velmorix_seconds(binary, [size, f"--points={large}"])
    whole = large / t_large  # with start-up and the PNG
    counting = (large - small) / (t_large - t_small)  # their cost taken out
    print(f"attractor, numba one orbit: {numba_points:.3g} points/s")
    print(f"attractor, velmorix render {WIDTH}x{HEIGHT} --points={large}: {t_large:.2f} s, {whole:.3g} points/s "
          f"(counting alone, from the difference with --points={small}: {counting:.3g} points/s)")
    print(f"attractor velmorix/numba: {whole / numba_points:.1f} (counting alone {counting / numba_points:.1f})")

    # (b) the map
    out = np.zeros((480, 640), dtype=np.uint8)
    gamma_map(16, 12, out[:12, :16])  # compiles
    numba_map = best_of(3, lambda: gamma_map(640, 480, out))
    numba_pixels = 640 * 480 / numba_map
    t_map = velmorix_seconds(binary, ["--colours=map", "--formula=gamma", "--size=640x480"], runs=5)
    t_map_large = velmorix_seconds(binary, ["--colours=map", "--formula=gamma", f"--size={WIDTH}x{HEIGHT}"])
    large_pixels = WIDTH * HEIGHT / t_map_large
    print(f"map 640x480, numba prange: {numba_map * 1000:.0f} ms, {numba_pixels:.3g} pixels/s")
    print(f"map 640x480, velmorix render: {t_map * 1000:.0f} ms, {640 * 480 / t_map:.3g} pixels/s (start-up and PNG in)")
    print(f"map {WIDTH}x{HEIGHT}, velmorix render: {t_map_large:.2f} s, {large_pixels:.3g} pixels/s")
    print(f"map velmorix/numba: {numba_map / t_map:.1f} at 640x480 by wall time, "
          f"{large_pixels / numba_pixels:.1f} in pixels/s at {WIDTH}x{HEIGHT}")


if __name__ == "__main__":
    main()
