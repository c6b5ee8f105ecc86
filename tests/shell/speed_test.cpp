// The pace of the shows through the velmorix binary, in headless virtual time.
#include <cstdio>
#include <string>

#include "tests/support.h"

namespace {

// The title, the help page, a Standard picture, the menu and the exit picture.
const std::string standard_picture =
    "t<Esc>bd<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a<idle 300000>x<idle 1>x"
    "<idle 1>x<idle 1><Esc>q";

struct Stats {
  long steps = 0;
  double seconds = 0;
  std::string speed;
};

// The figures of the first picture, from its --stats line.
Stats first_picture(const std::vector<std::string>& arguments) {
  RunResult result = run_velmorix(arguments);
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  Stats stats;
  char speed[32] = {};
  std::size_t at = result.stderr_text.find("stats: kind=attractor");
  if (at == std::string::npos ||
      std::sscanf(result.stderr_text.c_str() + at, "stats: kind=attractor mode=%*s steps=%ld seconds=%lf rate=%*s %31s",
                  &stats.steps, &stats.seconds, speed) != 3)
    ADD_FAILURE() << result.stderr_text;
  stats.speed = speed;
  return stats;
}

}  // namespace

TEST(Speed, AutoPacesAutomaticPicturesButNotInteractiveOnes) {
  struct Case {
    std::vector<std::string> arguments;
    const char* speed;
    double least, most;  // seconds: virtual time, plus the little the host took
  } cases[] = {
      {{"--speed=auto", "a", "--keys=<idle 300000><Esc>"}, "speed=30000", 249900 / 30000.0, 249900 / 30000.0 + 2},
      {{"--speed=100000", "a", "--keys=<idle 300000><Esc>"}, "speed=100000", 2.499, 2.499 + 2},
      {{"--speed", "100000", "a", "--keys=<idle 300000><Esc>"}, "speed=100000", 2.499, 2.499 + 2},
      {{"a", "--keys=<idle 300000><Esc>"}, "speed=max", 0, 2},
      {{"--speed=auto", "--keys=" + standard_picture}, "speed=max", 0, 2},
      {{"--speed=100000", "--keys=" + standard_picture}, "speed=100000", 3.0, 3.0 + 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--headless", "--clock=1700000000", "--stats"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Stats stats = first_picture(arguments);
    EXPECT_EQ(stats.speed, c.speed) << c.arguments[0];
    EXPECT_GE(stats.seconds, c.least) << c.arguments[0];
    EXPECT_LE(stats.seconds, c.most) << c.arguments[0];
  }
}
