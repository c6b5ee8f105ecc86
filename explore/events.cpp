/*
 * Turns a script of input into a list of events, or into one message about the first piece that
 * cannot be read. parse_events walks the characters: a plain one becomes a key press, and a piece
 * in angle brackets goes to token, which looks it up first among the named keys and then among the
 * shapes that take numbers. Letter case is folded inside brackets only, so a plain 'S' and 's'
 * stay different keys.
 */
#include "explore/events.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

struct Shape {
  const char* name;
  EventKind kind;
  int numbers;
};

constexpr Shape shapes[] = {{"move", EventKind::Move, 2},   {"click", EventKind::Click, 2},
                            {"rclick", EventKind::RightClick, 2}, {"drag", EventKind::Drag, 4},
                            {"wheel", EventKind::Wheel, 3}, {"pinch", EventKind::Pinch, 3},
                            {"idle", EventKind::Idle, 1},   {"dump", EventKind::Dump, 0}};

struct Named {
  const char* name;
  Key key;
  char ch;
};

// Names are in lower case because token folds its text before comparing. Space and tab need names
// since parse_events skips white space between events.
constexpr Named named_keys[] = {{"esc", Key::Esc, 0},         {"enter", Key::Enter, 0}, {"backspace", Key::Backspace, 0},
                                {"home", Key::Home, 0},       {"up", Key::Up, 0},       {"down", Key::Down, 0},
                                {"left", Key::Left, 0},       {"right", Key::Right, 0}, {"f1", Key::F1, 0},
                                {"lt", Key::Char, '<'},       {"space", Key::Char, ' '}, {"tab", Key::Char, '\t'}};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool numbers(const std::string& text, int count, double* v) {
  std::stringstream items(text);
  std::string item;
  int n = 0;
  while (std::getline(items, item, ',')) {
    // Testing n before the write keeps v within `count` entries, however many items the text
    // holds.
    if (n == count || item.empty()) return false;
    char* end = nullptr;
    v[n] = std::strtod(item.c_str(), &end);
    // strtod also reads "nan" and "inf", hence the finite test; the bound of 1e9 lets coordinates
    // be cast to a 32-bit int later.
    if (*end != '\0' || !std::isfinite(v[n]) || std::fabs(v[n]) > 1e9) return false;
    ++n;
  }
  // getline yields no empty item after a final comma, so "3,4," would pass as two numbers without
  // the second test. Empty text is right for a count of 0, as in <dump>.
  return n == count && (text.empty() || text.back() != ',');
}

bool token(const std::string& inside, Event& event) {
  const std::string text = lower(inside);
  for (const Named& k : named_keys)
    if (text == k.name) {
      event = {EventKind::Press, {}, {k.key, k.ch}};
      return true;
    }
  const auto space = text.find(' ');
  const std::string name = text.substr(0, space), rest = space == std::string::npos ? "" : text.substr(space + 1);
  for (const Shape& s : shapes)
    if (name == s.name) {
      event = {s.kind, {}, {}};
      return numbers(rest, s.numbers, event.v) && (s.kind != EventKind::Idle || event.v[0] >= 0) &&
             (s.kind != EventKind::Pinch || event.v[2] > 0);
    }
  return false;
}

}  // namespace

bool parse_events(const std::string& script, std::vector<Event>& events, std::string& error) {
  events.clear();
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (std::isspace(static_cast<unsigned char>(c))) continue;  // a space is <space>
    if (c != '<') {
      events.push_back({EventKind::Press, {}, {Key::Char, c}});
      continue;
    }
    const auto end = script.find('>', i);
    Event event{EventKind::Dump, {}, {}};
    if (end == std::string::npos || !token(script.substr(i + 1, end - i - 1), event)) {
      error = "velmorix explore: --events holds '" + script.substr(i, end == std::string::npos ? 24 : end - i + 1) +
              "', which is no event (see velmorix explore --help)";
      return false;
    }
    events.push_back(event);
    // Rests on the '>' so that the loop's own step moves past it.
    i = end;
  }
  return true;
}
