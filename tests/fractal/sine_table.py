#!/usr/bin/env python3
"""Writes sine_table.h: arguments where a sine's argument reduction is tested (beside the
multiples of pi/2 up to 2^20, and at random where the formulas go) with their sines, correctly
rounded from 200 bits of mpmath. Run once: python3 tests/fractal/sine_table.py > tests/fractal/sine_table.h"""
import math
import random

from mpmath import mp, mpf, pi, sin

mp.prec = 200


def nearest_multiple(k):  # the double nearest k pi/2
    return float(k * pi / 2)


def steps(x, n):  # n ulps away from x
    for _ in range(abs(n)):
        x = math.nextafter(x, math.inf if n > 0 else -math.inf)
    return x


args = []
for k in range(-10, 11):
    if k == 0:
        continue
    c = nearest_multiple(k)
    args += [steps(c, n) for n in (-2, -1, 0, 1, 2)] + [c + 2.0**-20, c - 2.0**-20, c + 1e-3]
# Where the C library's sine was found furthest off, and halfway between the quadrants.
args += [float.fromhex(h) for h in ("-0x1.2d97c942bc0ap+3", "-0x1.2d97c7f3321d2p+3", "0x1.921fb54442d19p-1", "-0x1.921fb54442d19p-1")]
args += [(k + 0.5) * math.pi / 2 for k in range(-10, 10)]
# Multiples of pi/2 up to the reduction's limit, whose sines are the smallest.
rng = random.Random(1994)
args += [nearest_multiple(k) for k in (100, 4096, 65536, 333333, 667000, 667544)]
args += [-nearest_multiple(k) for k in rng.sample(range(11, 667544), 10)]
args += [rng.uniform(-15.0, 15.0) for _ in range(150)]
args += [rng.uniform(-1e5, 1e5) for _ in range(20)]

print("// Written by tests/fractal/sine_table.py: arguments and their sines, correctly rounded.")
print("#pragma once")
print("")
print("struct SineCase {")
print("  double x, sine;")
print("};")
print("")
print("constexpr SineCase sine_table[] = {")
for x in args:
    print(f"    {{{x.hex()}, {float(sin(mpf(x))).hex()}}},")
print("};")
