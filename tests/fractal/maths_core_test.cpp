// The maths core: one orbit's vector call, the scalar calls and four lanes agree bit for bit
// on every instruction set the processor has, and the choice made at start-up is the best.
#include "fractal/maths_core.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "fractal/maths/own_sine.h"
#include "fractal/maths/reduced_sine.h"
#include "tests/support.h"

// SLEEF's scalar sines, the references of the two families, under names of our own: its header
// declares the fused one only to code built for FMA, and then with a return type of its own.
extern "C" double reference_fused_sin(double) __asm__("Sleef_finz_sind1_u35purecfma");
extern "C" double reference_unfused_sin(double) __asm__("Sleef_cinz_sind1_u35purec");

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<MathsIsa> available_isas() {
  std::vector<MathsIsa> isas;
  for (MathsIsa isa : all_maths_isas)
    if (maths_isa_available(isa)) isas.push_back(isa);
  return isas;
}

// The sine that a family's cores give, bit for bit.
double reference_sin(MathsFamily family, double v) {
  switch (family) {
#ifdef VELMORIX_USE_SLEEF
    case MathsFamily::Fused: return reference_fused_sin(v);
    case MathsFamily::Unfused: return reference_unfused_sin(v);
#endif
    case MathsFamily::Own: return own_maths::sin_one(v);
    default: return libm_sin(v);
  }
}

struct Constants {
  double a, b, c, d, x0, y0;
};
// Sample constants, the dialogue's defaults, the edges of the ranges, and points far outside.
const Constants constants[] = {
    {-2.570031, -1.395348, 1.039303, 1.214590, 0.1, 0.1}, {2.570322, 1.125386, 0.810594, 1.0, 0.3, 0.7},
    {-1.918189, 2.382361, 0.5, 1.5, 0.999999, 0.000001}, {3.0, -3.0, 1.5, 0.5, -4.9, 4.9},
    {0.5, 0.5, 0.5, 0.5, 0.1, 0.1},                      {0.0, 0.0, 1.0, 1.0, 0.5, 0.5},
    {1.380932, 2.656301, 1.157857, 1.272576, 1e6, -1e6},  {-0.2, 2.9, 1.4, 0.6, 0.0, 0.0},
};
const std::int16_t formulas[] = {Standard, Alpha, Beta, Gamma};

class MathsCoreTest : public ::testing::Test {
 protected:
  void TearDown() override { use_maths_isa(best_maths_isa()); }
};

}  // namespace

TEST_F(MathsCoreTest, OneVectorCallScalarCallsAndFourLanesGiveTheSameBits) {
  for (MathsIsa isa : available_isas()) {
    const MathsCore& core = maths_core(isa);
    for (std::int16_t formula : formulas) {
      // Four lanes, each with its own constants and start point, rotated through the table.
      constexpr int n = sizeof constants / sizeof constants[0];
      for (int first = 0; first < n; ++first) {
        Lanes a, b, x, y;
        double c = constants[first].c, d = constants[first].d;
        Point orbit[4];
        for (int lane = 0; lane < 4; ++lane) {
          const Constants& k = constants[(first + lane) % n];
          a.v[lane] = k.a;
          b.v[lane] = k.b;
          x.v[lane] = k.x0;
          y.v[lane] = k.y0;
          orbit[lane] = {k.x0, k.y0};
        }
        for (int step = 0; step < 300; ++step) {
          core.step4(formula, a, b, c, d, x, y);
          for (int lane = 0; lane < 4; ++lane) {
            Point p = orbit[lane];
            Point vector = core.step(formula, a.v[lane], b.v[lane], c, d, p.x, p.y);
            Point scalar = core.step_scalar(formula, a.v[lane], b.v[lane], c, d, p.x, p.y);
            SCOPED_TRACE(testing::Message() << core.name << " " << formula_name(formula) << " lane " << lane
                                            << " constants " << (first + lane) % n << " step " << step);
            ASSERT_TRUE(same_bits(vector.x, scalar.x) && same_bits(vector.y, scalar.y));
            ASSERT_TRUE(same_bits(vector.x, x.v[lane]) && same_bits(vector.y, y.v[lane]));
            orbit[lane] = vector;
          }
        }
      }
    }
  }
}

TEST_F(MathsCoreTest, FourLaneLogarithmMatchesTheScalarOne) {
  const double values[] = {1e-300, 1e-12, 1e-6, 0.5, 1.0, 1.0 + 1e-15, 2.0, 3.14159, 1e6, 1e300, 0.999999};
  constexpr int n = sizeof values / sizeof values[0];
  for (MathsIsa isa : available_isas()) {
    const MathsCore& core = maths_core(isa);
    for (int first = 0; first < n; ++first) {
      Lanes in, out;
      for (int lane = 0; lane < 4; ++lane) in.v[lane] = values[(first + lane) % n];
      core.log4(in, out);
      for (int lane = 0; lane < 4; ++lane) {
        EXPECT_TRUE(same_bits(out.v[lane], core.log1(in.v[lane]))) << core.name << " log " << in.v[lane];
        EXPECT_NEAR(out.v[lane], std::log(in.v[lane]), 1e-15 * std::fabs(std::log(in.v[lane])) + 1e-300);
      }
    }
  }
}

TEST_F(MathsCoreTest, FourLaneAndManyOrbitSinesAreTheFamilysScalarSineBitForBit) {
  // Random arguments across the range the orbits use and past it, and the awkward ones.
  std::vector<double> values = {0.0, -0.0, 1e-300, -1e-300, 1e-8, M_PI, -M_PI, M_PI / 2, 3 * M_PI, 4.5 * M_PI,
                                14.999999999, -14.999999999, 15.0, -15.0, 15.000001, 1e6, -1e6, 1e300,
                                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(10);
  std::uniform_real_distribution<double> near(-16.0, 16.0), far(-1e4, 1e4);
  for (int i = 0; i < 400000; ++i) values.push_back(i % 8 ? near(random) : far(random));
  for (MathsIsa isa : available_isas()) {
    const MathsCore& core = maths_core(isa);
    auto reference = [&core](double v) { return reference_sin(core.family, v); };
    int differences = 0;
    auto check = [&](const char* vector, double in, double out) {
      if (!same_bits(out, reference(in)) && !(std::isnan(out) && std::isnan(in)))
        if (++differences < 5) ADD_FAILURE() << core.name << " " << vector << " sin " << in << " gives " << out;
    };
    // Each value in every lane position, beside neighbours near and far: four lanes, and the
    // many orbits' vectors (eight lanes where the core has them).
    constexpr int many = 8;
    for (std::size_t i = 0; i + many <= values.size(); ++i) {
      Lanes in{{values[i], values[i + 1], values[i + 2], values[i + 3]}}, out;
      core.sin4(in, out);
      for (int lane = 0; lane < 4; ++lane) check("four lanes", in.v[lane], out.v[lane]);
      double wide[many];
      core.sin_many(&values[i], many, wide);
      for (int lane = 0; lane < many; ++lane) check("many orbits", values[i + lane], wide[lane]);
    }
    EXPECT_EQ(differences, 0) << core.name;
  }
}

TEST_F(MathsCoreTest, FourEstimatesAtOnceEqualFourSingleOnes) {
  for (MathsIsa isa : available_isas()) {
    use_maths_isa(isa);
    for (std::int16_t formula : formulas) {
      image = ImageParameters{};
      image.formula = formula;
      image.c = 0.9;
      image.d = 1.2;
      image.x0 = image.y0 = 0.1;
      // The last lane's orbits coincide, so its zero distances take the substitute.
      const Lanes a{{-2.570031, 1.8, 0.4, 0.0}}, b{{-1.395348, -2.9, 2.2, 0.0}};
      for (auto [skip, total] : {std::pair{100, 200}, std::pair{100, 5000}, std::pair{0, 1}}) {
        Lanes out;
        lyapunov_exponents(a, b, skip, total, out);
        for (int lane = 0; lane < 4; ++lane) {
          image.a = a.v[lane];
          image.b = b.v[lane];
          EXPECT_TRUE(same_bits(out.v[lane], lyapunov_exponent(skip, total)))
              << maths.name << " " << formula_name(formula) << " lane " << lane << " of " << skip << ", " << total;
        }
        if (formula == Standard) {
          EXPECT_NEAR(out.v[3], std::log(1e-6), 1e-9);
        }
      }
    }
  }
}

TEST_F(MathsCoreTest, ManyEstimatesAtOnceEqualSingleOnesWhateverTheCountAndTheFamilysOtherCores) {
  // Whole passes of several vectors, a rest in part of a vector, and both; one pixel whose
  // orbits coincide, and one whose sines leave the orbits' usual range.
  const double as[] = {-3.0, -2.570031, 5.0, 0.0, 1.8, 2.999, -0.4, 1.2, -1.7, 0.9, 2.2};
  const double bs[] = {-1.395348, 2.9, 1.0, 0.0, -2.2, 0.3};
  std::vector<double> a, b;
  for (int i = 0; i < 37; ++i) {
    a.push_back(as[i % (sizeof as / sizeof as[0])]);
    b.push_back(bs[i % (sizeof bs / sizeof bs[0])]);
  }
  // The estimates of the first core of each family, by formula.
  std::map<std::pair<MathsFamily, std::int16_t>, std::vector<double>> family_estimates;
  for (MathsIsa isa : available_isas()) {
    use_maths_isa(isa);
    for (std::int16_t formula : formulas)
      for (int count : {1, 3, 4, 5, 8, 9, 13, 16, 19, 37}) {
        std::vector<double> out(count + 1, 7.0);
        lyapunov_estimate_all(formula, a.data(), b.data(), count, 0.9, 1.2, 4.9, 0.1, 100, 200, out.data());
        for (int i = 0; i < count; ++i)
          EXPECT_TRUE(same_bits(out[i], lyapunov_estimate(formula, a[i], b[i], 0.9, 1.2, 4.9, 0.1, 100, 200)))
              << maths.name << " " << formula_name(formula) << " pixel " << i << " of " << count;
        EXPECT_EQ(out[count], 7.0) << "nothing written past the last";
        if (count != 37) continue;
        out.pop_back();
        const auto& first = family_estimates.emplace(std::pair{maths.family, formula}, out).first->second;
        for (int i = 0; i < count; ++i)
          EXPECT_TRUE(same_bits(out[i], first[i])) << maths.name << " " << formula_name(formula) << " pixel " << i;
      }
  }
}

TEST_F(MathsCoreTest, TheStartUpChoiceIsTheBestAndForcingSwitchesTheFamily) {
  EXPECT_EQ(maths.isa, best_maths_isa());
  EXPECT_TRUE(maths_isa_available(best_maths_isa()));
  const std::string built = VELMORIX_MATHS;  // the cores CMake chose for the target architecture
  if (built == "x86_64") {
    EXPECT_TRUE(maths_isa_available(MathsIsa::Sse2));
#if defined(__x86_64__)
    const bool fma = __builtin_cpu_supports("fma");
    if (__builtin_cpu_supports("avx512f") && fma) {
      EXPECT_EQ(best_maths_isa(), MathsIsa::Avx512);
    } else if (__builtin_cpu_supports("avx2") && fma) {
      EXPECT_EQ(best_maths_isa(), MathsIsa::Avx2Fma);
    }
#endif
  } else if (built == "aarch64") {
    EXPECT_EQ(best_maths_isa(), MathsIsa::AdvSimd);
  } else if (built == "portable") {
    EXPECT_EQ(best_maths_isa(), MathsIsa::Purec);
  } else if (built == "own_x86_64") {
#if defined(__x86_64__)
    EXPECT_EQ(best_maths_isa(), __builtin_cpu_supports("avx512f") ? MathsIsa::OwnAvx512
                                : __builtin_cpu_supports("avx2")  ? MathsIsa::OwnAvx2
                                                                  : MathsIsa::OwnSse2);
#endif
  } else {
    EXPECT_EQ(best_maths_isa(), MathsIsa::Libm);
  }
  EXPECT_EQ(maths_isa_available(MathsIsa::Purec), built != "libm" && built != "own_x86_64")
      << "in every build with SLEEF";
  // A long orbit through formula_step: each family agrees with itself on every set, and the
  // fused one differs from the unfused in a few last bits, which the orbit makes visible.
  auto orbit_end = [](MathsIsa isa) {
    use_maths_isa(isa);
    EXPECT_EQ(maths.isa, isa);
    double x = 0.1, y = 0.1;
    for (int i = 0; i < 20000; ++i) {
      Point p = formula_step(Standard, -2.570031, -1.395348, 1.039303, 1.214590, x, y);
      x = p.x;
      y = p.y;
    }
    return Point{x, y};
  };
  for (MathsIsa one : available_isas())
    for (MathsIsa other : available_isas()) {
      Point p = orbit_end(one), q = orbit_end(other);
      EXPECT_EQ(same_bits(p.x, q.x) && same_bits(p.y, q.y), maths_core(one).family == maths_core(other).family)
          << maths_core(one).name << " and " << maths_core(other).name;
    }
}

TEST_F(MathsCoreTest, SampleParametersKeepTheirExponents) {
  struct Sample {
    std::int16_t formula;
    double a, b, c, d;
    double before;          // with the C library's sine and logarithm
    double fused, unfused;  // with SLEEF's, on the two families (the C library's own: within 0.01)
    double own;             // with the project's own (the Windows build's)
  };
  const Sample samples[] = {
      {Standard, -2.570031, -1.395348, 1.039303, 1.214590, 0.590177148, 0.598055992, 0.592126324, 0.600707288},
      {Standard, -2.759713, 1.710489, 1.483123, 1.263417, 0.720639773, 0.721005875, 0.720258235, 0.720352260},
      {Standard, 2.848162, 1.503699, 0.898574, 1.112473, 0.729492872, 0.723544068, 0.724765367, 0.726932721},
      {Standard, -2.905148, -2.030427, 1.440550, 0.703070, 0.684046061, 0.684441927, 0.686136275, 0.683323027},
      {Standard, -2.951292, 1.187750, 0.517396, 1.090625, 0.584501463, 0.579243433, 0.581543884, 0.582624734},
      {Standard, 2.668752, 1.225105, 0.709998, 0.637272, 0.349719704, 0.348314349, 0.347629428, 0.346400527},
      {Standard, 1.380932, 2.656301, 1.157857, 1.272576, 0.681893967, 0.683748056, 0.683031640, 0.678493219},
      {Standard, 2.733940, 1.369945, 1.471923, 0.869182, 0.579127949, 0.581549643, 0.581761188, 0.581914147},
      {Standard, 1.008118, 2.653920, 0.599124, 0.650700, 0.237031902, 0.235509268, 0.231605285, 0.234432334},
      {Standard, -2.767266, -0.633839, 1.352107, 0.705481, 0.138873003, 0.134550892, 0.142432432, 0.139661747},
      {Alpha, 2.570322, 1.125386, 0.810594, 0, 0.529702137, 0.528134626, 0.528278593, 0.530035293},
      {Alpha, 1.811489, 1.318427, 1.282961, 0, 0.515694393, 0.512770863, 0.513858795, 0.517714713},
      {Alpha, 0.956008, -2.994230, 1.387227, 0, 0.695496578, 0.699749620, 0.703060840, 0.700600073},
      {Beta, 2.755364, 2.791253, 0, 0, 0.805221986, 0.802853916, 0.806952621, 0.802845348},
      {Beta, -1.894918, 1.579553, 0, 0, 0.423813563, 0.425806413, 0.426449420, 0.426726726},
      {Gamma, -1.918189, 2.382361, 0, 0, 0.525395045, 0.523067572, 0.523237579, 0.526787341},
      {Gamma, 0.805414, 2.132054, 0, 0, 0.466727440, 0.464249581, 0.467777359, 0.468373064},
  };
  for (MathsIsa isa : available_isas()) {
    use_maths_isa(isa);
    for (const Sample& s : samples) {
      image = ImageParameters{};
      image.formula = s.formula;
      image.a = s.a;
      image.b = s.b;
      image.c = s.c;
      image.d = s.d;
      image.x0 = image.y0 = 0.1;
      double now = lyapunov_exponent(100, 65000);
      SCOPED_TRACE(testing::Message() << maths.name << " " << formula_name(s.formula) << " a " << s.a);
      // The own family within 0.015: an estimate over 64,900 steps moves by 0.01 either way when
      // the start point moves by an ulp (from 0.587 to 0.608 for the first sample).
      EXPECT_NEAR(now, s.before, maths.family == MathsFamily::Own ? 0.015 : 0.01);
      if (maths.family == MathsFamily::Fused || maths.family == MathsFamily::Unfused) {
        EXPECT_NEAR(now, maths.family == MathsFamily::Fused ? s.fused : s.unfused, 1e-9);
      } else if (maths.family == MathsFamily::Own) {
        EXPECT_NEAR(now, s.own, 1e-9);
      }
    }
  }
}
