#!/usr/bin/env python3
"""Derives the constants of the project's own sine and logarithm (fractal/maths/own_sine.h,
own_log.h) with mpmath, and the tables that test them against correctly rounded values.

  python3 tools/derive_maths_coefficients.py          writes the three files below
  python3 tools/derive_maths_coefficients.py --check  only says whether they are as written

fractal/maths/own_coefficients.h  minimax polynomials (Remez exchange), pi/2 and ln 2 in parts,
                                  and the bits of 2/pi for the reduction of huge arguments
tests/fractal/log_table.h         logarithms, correctly rounded from 200 bits
tests/fractal/far_sine_table.h    sines of arguments beyond the fast reduction, the same way

Everything is deterministic: the same mpmath gives the same files, byte for byte."""
import math
import random
import sys
from pathlib import Path

from mpmath import mp, mpf

ROOT = Path(__file__).resolve().parent.parent


# --- Remez exchange -------------------------------------------------------------------------
# p(z) = c0 + c1 z + ... + cn z^n minimising max |w(z) (p(z) - g(z))| on (0, zmax].

def solve_reference(g, w, n, points):
    # p(z_i) - g(z_i) = (-1)^i E / w(z_i): n + 2 equations in c0..cn and E.
    rows = [[z**j for j in range(n + 1)] + [(-1) ** i / w(z)] for i, z in enumerate(points)]
    sol = mp.lu_solve(mp.matrix(rows), mp.matrix([g(z) for z in points]))
    return [sol[j] for j in range(n + 1)], sol[n + 1]


def weighted_error(g, w, coefficients):
    def e(z):
        return w(z) * (mp.polyval(coefficients[::-1], z) - g(z))
    return e


def refine_extremum(e, lo, hi):
    # Golden-section search for the extremum of |e| between two grid points.
    sign = 1 if e((lo + hi) / 2) > 0 else -1
    f = lambda z: -sign * e(z)
    ratio = (mp.sqrt(5) - 1) / 2
    a, b = lo, hi
    for _ in range(45):
        c, d = b - ratio * (b - a), a + ratio * (b - a)
        if f(c) < f(d):
            b = d
        else:
            a = c
    return (a + b) / 2


def extrema(e, zmax, grid=800):
    # The alternating extrema of e: grid points where |e| peaks, each refined, the right end kept.
    zs = [zmax * (1 - mp.cos(mp.pi * k / grid)) / 2 for k in range(1, grid + 1)]
    es = [e(z) for z in zs]
    found = []
    for k in range(len(zs)):
        left = es[k - 1] if k > 0 else 0
        right = es[k + 1] if k + 1 < len(zs) else 0
        if abs(es[k]) >= abs(left) and abs(es[k]) >= abs(right) and es[k] != 0:
            if k + 1 == len(zs):
                found.append(zs[k])
            else:
                found.append(refine_extremum(e, zs[k - 1] if k > 0 else zs[k] / 2, zs[k + 1]))
    # One point per run of equal sign, the largest.
    runs = []
    for z in found:
        if runs and (e(z) > 0) == (e(runs[-1]) > 0):
            if abs(e(z)) > abs(e(runs[-1])):
                runs[-1] = z
        else:
            runs.append(z)
    return runs


def remez(g, w, n, zmax):
    points = [zmax * (1 - mp.cos(mp.pi * (i + 1) / (n + 2))) / 2 for i in range(n + 2)]
    for _ in range(30):
        coefficients, level = solve_reference(g, w, n, points)
        e = weighted_error(g, w, coefficients)
        found = extrema(e, zmax)
        while len(found) > n + 2:  # drop the smaller end
            found = found[1:] if abs(e(found[0])) < abs(e(found[-1])) else found[:-1]
        if len(found) < n + 2:
            raise SystemExit("Remez: too few extrema")
        points = found
        peak = max(abs(e(z)) for z in points)
        if peak / abs(level) - 1 < mpf(10) ** -12:
            break
    return coefficients


def remez_in_doubles(g, w, n, zmax):
    # Rounding every coefficient at once costs up to two bits; so round the first, fit the rest
    # again with it fixed, and so on.
    fixed = []
    for m in range(n + 1):
        head = list(fixed)
        rest_g = lambda z, head=head, m=m: (g(z) - mp.polyval([mpf(c) for c in head[::-1]], z)) / z**m
        rest_w = lambda z, m=m: w(z) * z**m
        fit = remez(rest_g, rest_w, n - m, zmax)
        fixed.append(to_double(fit[0]))
    return fixed


def peak_error(g, w, coefficients, zmax, grid=4000):
    e = weighted_error(g, w, [mpf(c) for c in coefficients])
    return max(abs(e(zmax * k / grid)) for k in range(1, grid + 1))


# --- The functions, as series in z, free of cancellation -------------------------------------

# sin x = x + x^3 S(z), z = x^2: S(z) = sum (-1)^(k+1) z^k / (2k + 3)!
sine_rest = lambda z: mp.fsum((-1) ** (k + 1) * z**k / mp.factorial(2 * k + 3) for k in range(24))
# cos x = 1 - z/2 + z^2 C(z): C(z) = sum (-1)^k z^k / (2k + 4)!
cosine_rest = lambda z: mp.fsum((-1) ** k * z**k / mp.factorial(2 * k + 4) for k in range(24))
# ln(1 + f) = 2s + s z L(z), s = f / (2 + f), z = s^2: L(z) = sum 2 z^k / (2k + 3)
log_rest = lambda z: mp.fsum(2 * z**k / (2 * k + 3) for k in range(40))

# The reduced argument lies within pi/4 (and a hair more, where x 2/pi rounds across a half);
# the logarithm's s within (sqrt 2 - 1) / (sqrt 2 + 1) for a mantissa in [sqrt 2 / 2, sqrt 2).
SINE_END = mpf("0.7854")
LOG_END = mpf("0.1716")


def to_double(v):
    return float(v)


def polynomials():
    mp.prec = 192
    zs = SINE_END**2
    # Weights: the relative error of the sine (x^3 / sin x) and of the cosine (z^2 / cos x);
    # for the logarithm the error of s z L(z) beside ln(1 + f), about 2s, that is z / 2.
    doubles = {
        "sine": remez_in_doubles(sine_rest, lambda z: z * mp.sqrt(z) / mp.sin(mp.sqrt(z)), 5, zs),
        "cosine": remez_in_doubles(cosine_rest, lambda z: z * z / mp.cos(mp.sqrt(z)), 5, zs),
        "log": remez_in_doubles(log_rest, lambda z: z / 2, 6, LOG_END**2),
    }
    bounds = {
        "sine": peak_error(sine_rest, lambda z: z * mp.sqrt(z) / mp.sin(mp.sqrt(z)), doubles["sine"], zs),
        "cosine": peak_error(cosine_rest, lambda z: z * z / mp.cos(mp.sqrt(z)), doubles["cosine"], zs),
        "log": peak_error(log_rest, lambda z: z / 2, doubles["log"], LOG_END**2),
    }
    return doubles, bounds


def split(value, bits, parts):
    # value in `parts` doubles, all but the last with `bits` significant bits.
    out = []
    rest = value
    for _ in range(parts - 1):
        e = mp.floor(mp.log(abs(rest), 2))
        scale = mpf(2) ** (bits - 1 - e)
        head = mp.floor(rest * scale) / scale
        out.append(to_double(head))
        rest -= mpf(out[-1])
    out.append(to_double(rest))
    return out


def two_over_pi_words(words):
    # 2/pi in 64-bit words, most significant first, after one word of zeros (the bits of the
    # integer part and before, which the reduction may ask for).
    mp.prec = 64 * words + 64
    v = int(mp.floor(2 / mp.pi * mpf(2) ** (64 * (words - 1))))
    return [0] + [(v >> (64 * (words - 2 - i))) & (2**64 - 1) for i in range(words - 1)]


def coefficients_header():
    doubles, bounds = polynomials()
    mp.prec = 192
    pio2 = split(mp.pi / 2, 33, 4)
    pio2_pair = split(mp.pi / 2, 53, 2)
    ln2 = split(mp.log(2), 40, 2)
    lines = [
        "// Written by tools/derive_maths_coefficients.py with mpmath; do not edit.",
        "#pragma once",
        "#include <cstdint>",
        "",
        "namespace own_maths {",
        "",
    ]

    def poly(name, what, values, bound):
        lines.append(f"// {what}; weighted error of the minimax fit, in doubles: 2^{float(mp.log(bound, 2)):.2f}")
        lines.append(f"constexpr double {name}[] = {{")
        lines.extend(f"    {v.hex()},  // {v!r}" for v in values)
        lines.append("};")
        lines.append("")

    poly("sine_poly", "sin x = x + x^3 (s0 + s1 z + ... + s5 z^5), z = x^2, |x| <= 0.7854", doubles["sine"], bounds["sine"])
    poly("cosine_poly", "cos x = 1 - z/2 + z^2 (c0 + c1 z + ... + c5 z^5), |x| <= 0.7854", doubles["cosine"],
         bounds["cosine"])
    poly("log_poly", "ln(1 + f) = 2s + s z (l0 + l1 z + ... + l6 z^6), s = f/(2 + f), z = s^2, |s| <= 0.1716",
         doubles["log"], bounds["log"])
    lines.append("// pi/2 in four parts, the first three of 33 bits: k times each is exact for |k| < 2^20.")
    lines.append(f"constexpr double pio2_parts[] = {{{', '.join(v.hex() for v in pio2)}}};")
    lines.append("// pi/2 as a double and the rest, for the reduction of huge arguments.")
    lines.append(f"constexpr double pio2_pair[] = {{{', '.join(v.hex() for v in pio2_pair)}}};")
    lines.append(f"constexpr double two_over_pi = {to_double(2 / mp.pi).hex()};")
    lines.append("// ln 2 in a part of 40 bits, k times which is exact for every exponent, and the rest.")
    lines.append(f"constexpr double ln2_parts[] = {{{', '.join(v.hex() for v in ln2)}}};")
    lines.append("// The bits of 2/pi, 64 a word, after a word of zeros: enough for every double's exponent.")
    lines.append("constexpr std::uint64_t two_over_pi_bits[] = {")
    words = two_over_pi_words(21)
    for i in range(0, len(words), 3):
        lines.append("    " + " ".join(f"0x{w:016x}ULL," for w in words[i:i + 3]))
    lines.append("};")
    lines.append("")
    lines.append("}  // namespace own_maths")
    return "\n".join(lines) + "\n"


def correctly_rounded(f, x):
    mp.prec = 200
    return to_double(f(mpf(x)))


def log_table():
    rng = random.Random(2027)
    args = [1.0, 2.0, 0.5, 1e-6, 1e-12, 1e6, 1e-300, 1e300, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
            math.sqrt(2), math.sqrt(0.5), math.nextafter(1.0, 2), math.nextafter(1.0, 0), 0.999999, 1.000001]
    # Beside 1 (ln x about x - 1), beside the mantissa's switch at sqrt 2, across the binades
    # that e / dist reaches, and subnormals.
    args += [1 + rng.uniform(-1e-3, 1e-3) for _ in range(40)]
    s2 = math.sqrt(2)
    args += [s2 * 2.0**k + d * 2.0**(k - 52) for k in (-3, 0, 5) for d in (-2, -1, 1, 2)]
    args += [2.0 ** rng.uniform(-30, 30) for _ in range(200)]
    args += [2.0 ** rng.uniform(-1074, 1023) for _ in range(40)]
    rows = [(x, correctly_rounded(mp.log, x)) for x in args]
    return table_header("log_table.h", "LogCase", "log", rows)


def far_sine_table():
    rng = random.Random(1027)
    args = [2.0**20, -2.0**20, 2.0**20 + 0.5, 1e6, 2.0**30, 1e15, 2.0**52 - 1, 2.0**53 + 2, 1e22, 1e100,
            -1e200, 1e300, 1.7976931348623157e308, -1.7976931348623157e308,
            6381956970095103 * 2.0**797, 5261692873635770 * 2.0**499, 8248251512210107 * 2.0**-30]
    # Doubles nearest large multiples of pi/2, whose sines are the smallest.
    mp.prec = 200
    args += [to_double(k * mp.pi / 2) for k in (668000, 2**25 + 1, 10**9 + 7, 2**40 + 3, 10**15)]
    args += [rng.uniform(2.0**20, 2.0**24) * rng.choice((-1, 1)) for _ in range(30)]
    args += [2.0 ** rng.uniform(20, 1023) * rng.choice((-1, 1)) for _ in range(60)]
    rows = [(x, correctly_rounded(mp.sin, x)) for x in args]
    return table_header("far_sine_table.h", "FarSineCase", "sine", rows)


def table_header(name, struct, field, rows):
    lines = [
        "// Written by tools/derive_maths_coefficients.py: arguments and their values, correctly rounded.",
        "#pragma once",
        "",
        f"struct {struct} {{",
        f"  double x, {field};",
        "};",
        "",
        f"constexpr {struct} {name[:-2]}[] = {{",
    ]
    lines.extend(f"    {{{x.hex()}, {v.hex()}}}," for x, v in rows)
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    files = {
        ROOT / "fractal/maths/own_coefficients.h": coefficients_header,
        ROOT / "tests/fractal/log_table.h": log_table,
        ROOT / "tests/fractal/far_sine_table.h": far_sine_table,
    }
    check = "--check" in sys.argv[1:]
    stale = []
    for path, make in files.items():
        text = make()
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.write_text(text)
    for path in stale:
        print(f"{path.relative_to(ROOT)} is not what the tool writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
