// A frame of the atlas: the budget's work on both panes, then the canvas and its description.
#include <chrono>
#include <cstdio>
#include <sstream>

#include "explore/explorer.h"
#include "explore/workers.h"
#include "fractal/picture_line.h"
#include "render/poster.h"

namespace {

constexpr Rgb status_back{24, 24, 32}, status_fore{220, 220, 220}, help_fore{255, 255, 255};
constexpr Rgb pin_colour{255, 255, 255};

// Six significant digits keep the status line short: 0.1 + 0.2 prints as 0.3. The map line of
// describe() uses exact_number for its region instead, where rounding would change the picture.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// Copies a pane's pixels, three bytes each and row by row, into its rectangle of the canvas.
// Nothing is clipped: rgb must hold r.w * r.h * 3 bytes and r must lie wholly within the canvas.
void blit(Canvas& c, const Rect& r, const std::vector<std::uint8_t>& rgb) {
  for (int y = 0; y < r.h; ++y)
    std::copy_n(rgb.data() + static_cast<std::size_t>(y) * r.w * 3, static_cast<std::size_t>(r.w) * 3,
                c.rgb.data() + (static_cast<std::size_t>(r.y + y) * c.width + r.x) * 3);
}

}  // namespace

FrameTimes Explorer::frame(const Budget& budget) {
  using Clock = std::chrono::steady_clock;
  ++frames_;
  const Rect& m = layout_.map;
  const bool over = m.holds(px_, py_);
  const auto start = Clock::now();
  FrameTimes done;
  // The work is ordered about the pointer, given relative to the pane's corner, or about the
  // pane's middle when the pointer is elsewhere. A budget of zero skips the work and leaves
  // done.pixels at 0.
  if (budget.map_pixels > 0)
    done.pixels = map_.work(budget.map_pixels, over ? px_ - m.x : m.w / 2.0, over ? py_ - m.y : m.h / 2.0, *workers_);
  const auto mapped = Clock::now();
  if (budget.attractor_points > 0) done.points = attractor_.work(budget.attractor_points, workers_->threads());
  const auto counted = Clock::now();
  compose();
  // The clock was read before compose(), so neither time includes painting; a back end that paces
  // by them sees the cost of the computing alone.
  done.map = std::chrono::duration<double>(mapped - start).count();
  done.attractor = std::chrono::duration<double>(counted - mapped).count();
  return done;
}

// The constants are those of the attractor's point, the region is the map's. Pins are counted from
// 0 inside and from 1 here, so pinned_ 0 of three reads "pin 1/3".
std::string Explorer::status_text() const {
  const ImageParameters& p = shown_;
  std::string s = formula_name(p.formula);
  s += "  a=" + number(p.a) + " b=" + number(p.b);
  if (formula_uses_c(p.formula)) s += " c=" + number(p.c);
  if (formula_uses_d(p.formula)) s += " d=" + number(p.d);
  s += "  L=" + number(exponent_) + " (" + number(exponent_ * base2_factor) + " base 2)";
  s += "  region " + number(view_.amin) + ".." + number(view_.amax) + ", " + number(view_.bmin) + ".." +
       number(view_.bmax);
  if (pinned_ >= 0) s += "  pin " + std::to_string(pinned_ + 1) + "/" + std::to_string(pins_.size());
  if (!message_.empty()) s += "  | " + message_;
  return s;
}

// Paints back to front: both panes, the cross over the map, the status line, then the help over
// everything. The order matters, as each step overwrites the pixels below it.
void Explorer::compose() {
  std::vector<std::uint8_t> indices, rgb;
  std::uint8_t palette[256][3];
  poster_palette(LyapunovMap, Black, palette);
  const Rect& m = layout_.map;
  map_.paint(indices);
  rgb.resize(indices.size() * 3);
  for (std::size_t i = 0; i < indices.size(); ++i)
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = palette[indices[i]][c];
  blit(canvas_, m, rgb);
  // The attractor is painted again only when its count of points has moved, so a frame that adds
  // none reuses the stored pixels. The map is painted every frame.
  if (painted_points_ != attractor_.points() || attractor_rgb_.empty()) {
    attractor_.paint(attractor_rgb_);
    painted_points_ = attractor_.points();
  }
  blit(canvas_, layout_.attractor, attractor_rgb_);
  if (pinned_ >= 0) {  // a small cross where the pinned point lies, when it is in view
    const Region r{map_.frame().amin, map_.frame().amax, map_.frame().bmin, map_.frame().bmax};
    // With amin -3, amax 3 and a pane 600 wide, a = 1.5 gives 4.5 / 6 * 600 = 450. The bounds are
    // tested before the cast to int, which would turn -0.4 into column 0.
    const double fx = (pins_[pinned_].a - r.amin) / (r.amax - r.amin) * m.w;
    const double fy = (pins_[pinned_].b - r.bmin) / (r.bmax - r.bmin) * m.h;
    if (fx >= 0 && fy >= 0 && fx < m.w && fy < m.h) {
      const int x = m.x + static_cast<int>(fx), y = m.y + static_cast<int>(fy);
      // Arms of 9 pixels, held inside the pane so as not to spill onto its neighbours: on the last
      // column the bar starts 4 to the left and is cut to 5.
      fill_rect(canvas_, std::max(m.x, x - 4), y, std::min(9, m.x + m.w - std::max(m.x, x - 4)), 1, pin_colour);
      fill_rect(canvas_, x, std::max(m.y, y - 4), 1, std::min(9, m.y + m.h - std::max(m.y, y - 4)), pin_colour);
    }
  }
  const Rect& s = layout_.status;
  fill_rect(canvas_, s.x, s.y, s.w, s.h, status_back);
  draw_text(canvas_, s.x + 4, s.y + (s.h - glyph_height) / 2, status_text(), status_fore, status_back);
  if (help_) {
    std::istringstream lines(explore_keys_help());
    int y = 24;
    // The 8 is the number of lines explore_keys_help() returns, at 20 pixels each; it has to
    // change with that text.
    shade_rect(canvas_, 16, 16, canvas_.width - 32, 8 * 20 + 16);
    for (std::string line; std::getline(lines, line); y += 20) draw_text(canvas_, 24, y, line, help_fore, {}, false);
  }
}

std::string Explorer::describe() const {
  const Rect& m = layout_.map;
  const Rect& a = layout_.attractor;
  ImageParameters p{};
  p.formula = view_.formula, p.c = view_.c, p.d = view_.d, p.x0 = view_.x0, p.y0 = view_.y0;
  p.colour_scheme = LyapunovMap;
  std::ostringstream out;
  out << "map " << m.x << ' ' << m.y << ' ' << m.w << ' ' << m.h << ' ' << picture_options(p) << " --region="
      << exact_number(view_.amin) << ',' << exact_number(view_.amax) << ',' << exact_number(view_.bmin) << ','
      << exact_number(view_.bmax) << " exact=" << (map_.exact() ? 1 : 0) << '\n';
  const PosterOptions& o = attractor_.poster();
  // Here --points is what the poster's options ask for, and points= is what the pane has counted
  // so far.
  out << "attractor " << a.x << ' ' << a.y << ' ' << a.w << ' ' << a.h << ' ' << picture_options(o.picture)
      << " --points=" << o.points << " --orbits=" << o.orbits << " points=" << attractor_.points() << '\n';
  const Rect& s = layout_.status;
  out << "status " << s.x << ' ' << s.y << ' ' << s.w << ' ' << s.h << ' ' << status_text() << '\n';
  return out.str();
}
