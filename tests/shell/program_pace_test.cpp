// The pace of pictures and maps through the velmorix binary, in headless virtual time.
#include <cstdio>
#include <string>

#include "tests/support.h"

namespace {

// The title, the help page, a Standard picture, the menu and the exit picture.
const std::string standard_picture =
    "t<Esc>bd<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a<idle 300000>x<idle 1>x"
    "<idle 1>x<idle 1><Esc>q";
// The title, a Gamma map in mode 13h, its prompts, the menu and the exit picture.
const std::string gamma_map = "t<Esc>ac<Enter><Enter>aba x<idle 1000>n<idle 1>m<idle 1>k<Esc>q";

struct Stats {
  double seconds = 0;
  std::string speed;
};

// The figures of the first picture of a kind ("attractor", "map"), from its --stats line.
Stats first_picture(const std::vector<std::string>& arguments, const std::string& kind) {
  RunResult result = run_velmorix(arguments);
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  Stats stats;
  std::size_t at = result.stderr_text.find("stats: kind=" + kind + " ");
  std::string line = at == std::string::npos ? "" : result.stderr_text.substr(at, result.stderr_text.find('\n', at) - at);
  if (std::sscanf(line.c_str(), "stats: kind=%*s mode=%*s %*[a-z]=%*[0-9] seconds=%lf", &stats.seconds) != 1)
    ADD_FAILURE() << result.stderr_text;
  stats.speed = line.substr(line.rfind(' ') + 1);  // the last figure
  return stats;
}

}  // namespace

TEST(Speed, AutoPacesEveryPictureButMapsAndHeadlessRunsFlatOutUnlessTold) {
  struct Case {
    std::vector<std::string> arguments;
    const char* kind;
    const char* speed;
    double least, most;  // seconds: virtual time, plus the little the host took
  } cases[] = {
      {{"--speed=auto", "a", "--keys=<idle 300000><Esc>"}, "attractor", "speed=30000", 249900 / 30000.0, 249900 / 30000.0 + 2},
      {{"--speed=100000", "a", "--keys=<idle 300000><Esc>"}, "attractor", "speed=100000", 2.499, 2.499 + 2},
      {{"--speed", "100000", "a", "--keys=<idle 300000><Esc>"}, "attractor", "speed=100000", 2.499, 2.499 + 2},
      {{"a", "--keys=<idle 300000><Esc>"}, "attractor", "speed=max", 0, 2},
      {{"--speed=auto", "--keys=" + standard_picture}, "attractor", "speed=30000", 10.0, 10.0 + 2},
      {{"--speed=100000", "--keys=" + standard_picture}, "attractor", "speed=100000", 3.0, 3.0 + 2},
      {{"--keys=" + standard_picture}, "attractor", "speed=max", 0, 2},
      {{"--speed=auto", "--keys=" + gamma_map}, "map", "speed=max", 0, 10},
      {{"--speed=7500", "--keys=" + gamma_map}, "map", "speed=7500", 200 / 7500.0, 10},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--headless", "--clock=1700000000", "--stats"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Stats stats = first_picture(arguments, c.kind);
    EXPECT_EQ(stats.speed, c.speed) << c.arguments[0] << " " << c.kind;
    EXPECT_GE(stats.seconds, c.least) << c.arguments[0] << " " << c.kind;
    EXPECT_LE(stats.seconds, c.most) << c.arguments[0] << " " << c.kind;
  }
}
