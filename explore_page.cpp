// The atlas in the page: the session as the page's front end, its picture going back as RGBA
// for a canvas. The page's entry, as main.cpp is the program's.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "browser/page_front_end.h"
#include "explore/explore_command.h"
#include "explore/pace.h"

namespace {

class AtlasPage final : public PageFrontEnd {
 public:
  std::string start(int w, int h, const std::string& options, int threads) override;
  void pointer(int x, int y) override { session_->pointer(x, y); }
  void press(int x, int y) override { session_->press(x, y); }
  void release(int x, int y) override { session_->release(x, y); }
  void cancel_press() override { session_->cancel_press(); }
  void right_click(int x, int y) override { session_->right_click(x, y); }
  void wheel(int x, int y, double steps) override { session_->wheel(x, y, steps); }
  void pinch(int x, int y, double factor) override { session_->pinch(x, y, factor); }
  void key(PageKey key, char ch) override;
  const std::uint8_t* frame(double since_ms) override;
  bool at_rest() override { return session_->at_rest(); }
  bool ended() override { return session_->quit(); }
  double exact_share() override { return session_->exact_share(); }
  std::string describe() override { return session_->describe(); }
  std::string take_output() override { return session_->take_output(); }

 private:
  std::unique_ptr<Explorer> session_;
  Pace pace_;
  std::vector<std::uint8_t> rgba_;
};

std::string AtlasPage::start(int w, int h, const std::string& options, int threads) {
  std::vector<std::string> args;
  std::istringstream words(options);
  for (std::string word; words >> word;) args.push_back(word);
  args.push_back("--headless");
  args.push_back("--size=" + std::to_string(w) + "x" + std::to_string(h));
  args.push_back("--history=");  // the page keeps no files
  ExploreOptions o;
  std::string error;
  if (!parse_explore_options(args, o, error)) return error;
  session_.reset();
  session_ = std::make_unique<Explorer>(o.start, o.width, o.height, threads);
  pace_ = Pace{};
  if (threads == 1) {
    pace_.frame_seconds = 1.0 / 24;  // fewer, fuller frames, still above the 20 aimed at
    pace_.map_share = 0.9;           // and the map first, the attractor growing slower meanwhile
  }
  rgba_.assign(static_cast<std::size_t>(o.width) * o.height * 4, 255);
  return "";
}

void AtlasPage::key(PageKey key, char ch) {
  static const Key keys[] = {Key::Char, Key::Esc, Key::Enter, Key::Backspace, Key::Home,
                             Key::Up,   Key::Down, Key::Left, Key::Right, Key::F1};
  session_->key({keys[static_cast<int>(key)], ch});
}

// One frame paced by the clock.
const std::uint8_t* AtlasPage::frame(double since_ms) {
  Explorer& s = *session_;
  measured(pace_, s.frame(next_budget(pace_, s.attractor_points() == 0, s.exact_share() == 1, s.attractor_full())),
           since_ms / 1000);
  const Canvas& c = s.canvas();
  for (std::size_t i = 0, n = static_cast<std::size_t>(c.width) * c.height; i < n; ++i)
    for (int k = 0; k < 3; ++k) rgba_[4 * i + k] = c.rgb[3 * i + k];
  return rgba_.data();
}

}  // namespace

PageFrontEnd& page_front_end() {
  static AtlasPage atlas;
  return atlas;
}

int main() { return 0; }
