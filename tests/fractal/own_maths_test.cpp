// The project's own sine and logarithm (the Windows build's maths core): within 1 ulp of the
// correctly rounded values, the same bits in the scalar function and in every lane of the
// AVX-512F, AVX2 and SSE2 cores, and the same bits in the Linux, the Windows and the web builds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fractal/maths/own_log.h"
#include "fractal/maths/own_sine.h"
#include "fractal/maths_core.h"
#include "tests/fractal/far_sine_table.h"
#include "tests/fractal/log_table.h"
#include "tests/fractal/own_maths_digest.h"
#include "tests/fractal/sine_table.h"
#include "tests/support.h"

namespace {

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// How many doubles lie between a and b.
std::int64_t ulps_apart(double a, double b) {
  auto ordered = [](double v) {
    std::int64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b < 0 ? std::numeric_limits<std::int64_t>::min() - b : b;
  };
  std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

std::vector<const MathsCore*> own_cores() {
  std::vector<const MathsCore*> cores;
  for (MathsIsa isa : all_maths_isas)
    if (maths_isa_available(isa) && maths_core(isa).family == MathsFamily::Own) cores.push_back(&maths_core(isa));
  return cores;
}

struct Case {
  double x, want;
};

// The sine of each argument and of its negation, in every lane position, beside the other cases.
void expect_sines_within_an_ulp(const std::vector<Case>& cases) {
  for (const MathsCore* core : own_cores())
    for (std::size_t i = 0; i < cases.size(); ++i) {
      Lanes in, out;
      for (int lane = 0; lane < 4; ++lane) in.v[lane] = (lane % 2 ? -1 : 1) * cases[(i + lane) % cases.size()].x;
      core->sin4(in, out);
      for (int lane = 0; lane < 4; ++lane) {
        const double want = (lane % 2 ? -1 : 1) * cases[(i + lane) % cases.size()].want;
        EXPECT_LE(ulps_apart(out.v[lane], want), 1)
            << core->name << " sin " << std::hexfloat << in.v[lane] << " gives " << out.v[lane] << ", not " << want;
      }
    }
}

}  // namespace

TEST(OwnMathsTest, TheBuildHasBothOwnCoresWhereTheProcessorHasThem) {
#if defined(__x86_64__)
  ASSERT_TRUE(maths_isa_available(MathsIsa::OwnSse2));
  EXPECT_EQ(maths_isa_available(MathsIsa::OwnAvx2), bool(__builtin_cpu_supports("avx2")));
  EXPECT_EQ(maths_isa_available(MathsIsa::OwnAvx512), bool(__builtin_cpu_supports("avx512f")));
#else
  GTEST_SKIP() << "the own cores are built for x86-64";
#endif
}

TEST(OwnMathsTest, SinesAreWithinAnUlpOfTheCorrectlyRoundedOnesNearAndFar) {
  std::vector<Case> near, far;
  for (const SineCase& c : sine_table) near.push_back({c.x, c.sine});
  for (const FarSineCase& c : far_sine_table) far.push_back({c.x, c.sine});
  expect_sines_within_an_ulp(near);
  expect_sines_within_an_ulp(far);
  for (const Case& c : near) EXPECT_LE(ulps_apart(own_maths::sin_one(c.x), c.want), 1) << std::hexfloat << c.x;
  for (const Case& c : far) EXPECT_LE(ulps_apart(own_maths::sin_one(c.x), c.want), 1) << std::hexfloat << c.x;
}

TEST(OwnMathsTest, LogarithmsAreWithinAnUlpOfTheCorrectlyRoundedOnes) {
  constexpr int n = sizeof log_table / sizeof log_table[0];
  for (const MathsCore* core : own_cores())
    for (int i = 0; i < n; ++i) {
      Lanes in, out;
      for (int lane = 0; lane < 4; ++lane) in.v[lane] = log_table[(i + lane) % n].x;
      core->log4(in, out);
      for (int lane = 0; lane < 4; ++lane) {
        const LogCase& c = log_table[(i + lane) % n];
        EXPECT_LE(ulps_apart(out.v[lane], c.log), 1) << core->name << " log " << std::hexfloat << c.x;
        EXPECT_LE(ulps_apart(core->log1(c.x), c.log), 1) << core->name << " log " << std::hexfloat << c.x;
      }
    }
}

TEST(OwnMathsTest, EdgesGiveTheValuesOfTheCLibrary) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Edge {
    bool log;
    double x, want;
  };
  const Edge edges[] = {
      {false, 0.0, 0.0}, {false, -0.0, -0.0}, {false, 1e-310, 1e-310}, {false, -0x1p-27, -0x1p-27},
      {false, inf, nan}, {false, -inf, nan},  {false, nan, nan},       {true, 0.0, -inf},
      {true, -0.0, -inf}, {true, -1.0, nan},  {true, -inf, nan},       {true, inf, inf},
      {true, nan, nan},  {true, 1.0, 0.0},
  };
  for (const MathsCore* core : own_cores())
    for (const Edge& e : edges) {
      Lanes in{{e.x, 0.5, e.x, 2.0}}, out;
      (e.log ? core->log4 : core->sin4)(in, out);
      const double one = e.log ? core->log1(e.x) : own_maths::sin_one(e.x);
      for (double got : {out.v[0], out.v[2], one}) {
        if (std::isnan(e.want)) {
          EXPECT_TRUE(std::isnan(got)) << core->name << (e.log ? " log " : " sin ") << e.x;
        } else {
          EXPECT_EQ(bits(got), bits(e.want)) << core->name << (e.log ? " log " : " sin ") << e.x << " gives " << got;
        }
      }
    }
}

TEST(OwnMathsTest, EveryLaneOfBothCoresHasTheScalarFunctionsBits) {
  // Where the orbits go, past the fast reduction, across all exponents, and the logarithm's
  // arguments e / dist; each in every lane position.
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> near(-16.0, 16.0), far(-1e7, 1e7), exponent(-1074.0, 1024.0);
  std::vector<double> values;
  for (int i = 0; i < 200000; ++i) {
    switch (i % 4) {
      case 0: values.push_back(near(random)); break;
      case 1: values.push_back(far(random)); break;
      case 2: values.push_back((i & 8 ? -1 : 1) * std::exp2(exponent(random))); break;
      default: values.push_back(1e-6 / std::fabs(near(random) * near(random) * 1e-3)); break;
    }
  }
  for (const MathsCore* core : own_cores()) {
    int differences = 0;
    for (std::size_t i = 0; i + 8 <= values.size(); i += 3) {
      Lanes in{{values[i], values[i + 1], values[i + 2], values[i + 3]}}, sines, logs, positive;
      for (int lane = 0; lane < 4; ++lane) positive.v[lane] = std::fabs(in.v[lane]);
      core->sin4(in, sines);
      core->log4(positive, logs);
      double many[8];  // eight lanes where the core has them
      core->sin_many(&values[i], 8, many);
      for (int lane = 0; lane < 8; ++lane)
        differences += bits(many[lane]) != bits(own_maths::sin_one(values[i + lane]));
      for (int lane = 0; lane < 4; ++lane) {
        differences += bits(sines.v[lane]) != bits(own_maths::sin_one(in.v[lane]));
        differences += bits(logs.v[lane]) != bits(own_maths::log_one(positive.v[lane]));
        differences += bits(core->log1(positive.v[lane])) != bits(own_maths::log_one(positive.v[lane]));
      }
    }
    EXPECT_EQ(differences, 0) << core->name;
  }
}

// Four lanes pass between this file's own functions only, whatever their vector ABI (to the end
// of the file, where the compiler emits them).
#pragma GCC diagnostic ignored "-Wpsabi"
TEST(OwnMathsTest, LanesThatAllNeedNoReductionHaveTheBitsOfTheReducedPath) {
  // The SIMD128 core's shortcut (sin_lanes_shortcut), here in two and four lanes of this
  // processor, against the scalar function, which always reduces; -0 and the tiny among them.
  std::mt19937_64 random(30);
  std::uniform_real_distribution<double> small(-0.7799, 0.7799), any(-4.0, 4.0);
  const double edges[] = {0.0, -0.0, 0x1p-1074, -0x1p-1022, 1e-300, 0.7799999999999999, -0.7799999999999999};
  std::vector<double> values(std::begin(edges), std::end(edges));
  for (int i = 0; i < 100000; ++i) values.push_back(i % 50 ? small(random) : any(random));
  int differences = 0;
  for (std::size_t i = 0; i + 4 <= values.size(); i += 3) {
    const own_maths::Two two = own_maths::sin_lanes_shortcut(own_maths::Two{values[i], values[i + 1]});
    const own_maths::Four four =
        own_maths::sin_lanes_shortcut(own_maths::Four{values[i], values[i + 1], values[i + 2], values[i + 3]});
    for (int lane = 0; lane < 4; ++lane) {
      const std::uint64_t want = bits(own_maths::sin_one(values[i + lane]));
      differences += bits(four[lane]) != want;
      if (lane < 2) differences += bits(two[lane]) != want;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(OwnMathsTest, TheLinuxTheWindowsAndTheWebBuildsGiveTheSameBits) {
  // The figure is the Linux build's; the Windows suite runs this under Wine, and the page's
  // tests the same digest under node (tests/web/own_maths_digest.cpp).
  for (const MathsCore* core : own_cores()) EXPECT_EQ(own_maths_digest(*core), own_maths_digest_figure) << core->name;
}

#ifndef _WIN32
TEST(OwnMathsTest, TheToolStillWritesTheCoefficientsAndTablesAsTheyAre) {
  const std::string command = std::string("python3 '") + VELMORIX_SOURCE_DIR + "/tools/derive_maths_coefficients.py' --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
#endif
