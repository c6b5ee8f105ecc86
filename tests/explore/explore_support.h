/*
 * Runs the atlas from a script of events and reads back both halves of each dump, a numbered PNG
 * and a text that describes its panes. A test calls explore() first and then dump() and
 * description() with the same name, counting from 1. pane_line() finds a pane's rectangle and
 * options in the text, and cut() takes that rectangle out of the picture. render() draws the same
 * options at the pane's size, so that the two can be compared byte for byte.
 */
#pragma once
// The atlas run headless through the binary, its dumps read back, and render beside it.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "render/png_file.h"
#include "tests/scratch_directory.h"
#include "tests/support.h"

// Only one of rgb and wide is filled, as kind says. An indexed PNG is expanded into rgb through
// its palette, so callers see colours and not indices.
struct Picture {  // 8-bit RGB, or 16-bit RGB widened into `wide`
  int width = 0, height = 0;
  PngKind kind = PngKind::Rgb8;
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint16_t> wide;
  std::uint8_t palette[256][3] = {};
};

inline bool read_picture(const std::string& path, Picture& p) {
  PngReader reader;
  PngHeader h;
  std::string error;
  if (!reader.open(path, h, error)) return false;
  p.width = h.width, p.height = h.height, p.kind = h.kind;
  std::memcpy(p.palette, h.palette, sizeof p.palette);
  const std::size_t n = static_cast<std::size_t>(h.width) * h.height;
  if (h.kind == PngKind::Rgb16) {
    p.wide.resize(3 * n);
    for (int y = 0; y < h.height; ++y)
      if (!reader.read_row(p.wide.data() + 3 * static_cast<std::size_t>(y) * h.width, error)) return false;
    return true;
  }
  std::vector<std::uint8_t> bytes(h.kind == PngKind::Indexed8 ? n : 3 * n);
  const std::size_t row = h.kind == PngKind::Indexed8 ? h.width : 3 * h.width;
  for (int y = 0; y < h.height; ++y)
    if (!reader.read_row(bytes.data() + y * row, error)) return false;
  if (h.kind == PngKind::Rgb8) {
    p.rgb = bytes;
    return true;
  }
  p.rgb.resize(3 * n);
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) p.rgb[3 * i + c] = h.palette[bytes[i]][c];
  return true;
}

// One line of a dump's description: the pane's rectangle and the options that draw it.
struct PaneLine {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<std::string> options;  // the --... words
  std::string rest;                  // exact=... or points=...
};

// With no line of that kind the rectangle stays all zero and cut() returns nothing. The loop does
// not stop at a match: a second line of the same kind would overwrite the rectangle and add to the
// options.
inline PaneLine pane_line(const std::string& text, const std::string& kind) {
  std::istringstream lines(text);
  PaneLine p;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first != kind) continue;
    words >> p.x >> p.y >> p.w >> p.h;
    // Both arms have to be void, as push_back is, hence the cast. Of several words without -- the
    // last one stays in rest.
    for (std::string w; words >> w;) (w.rfind("--", 0) == 0 ? p.options.push_back(w) : void(p.rest = w));
  }
  return p;
}

// The pane's pixels cut out of a dump.
inline std::vector<std::uint8_t> cut(const Picture& p, const PaneLine& r) {
  // Needs an 8-bit or indexed picture and a rectangle inside it, as nothing is checked. In a
  // picture 100 wide, row 2 of a pane with x = 10 and w = 5 is bytes 630 up to 645.
  std::vector<std::uint8_t> out;
  for (int y = r.y; y < r.y + r.h; ++y)
    out.insert(out.end(), p.rgb.begin() + 3 * (static_cast<std::size_t>(y) * p.width + r.x),
               p.rgb.begin() + 3 * (static_cast<std::size_t>(y) * p.width + r.x + r.w));
  return out;
}

// The program's standard output with `args`, through the shell.
inline std::string program_output(const std::vector<std::string>& args) {
  // The single quotes keep the < and > of events from the shell, so an argument must hold no
  // single quote itself. If popen fails the result is empty.
  std::string command = program_shell_command();
  for (const std::string& a : args) command += " '" + a + "'";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
  }
  return out;
}

class ExploreRun : public ScratchDirectory {
 protected:
  // velmorix explore --headless with `options`, dumping into dir/name.
  RunResult explore(const std::string& name, const std::vector<std::string>& options) {
    std::filesystem::create_directory(file(name));
    std::vector<std::string> args{"explore", "--headless", "--dump=" + file(name)};
    args.insert(args.end(), options.begin(), options.end());
    return run_velmorix(args);
  }
  Picture dump(const std::string& name, int n) {
    Picture p;
    char base[16];
    std::snprintf(base, sizeof base, "/%04d", n);
    EXPECT_TRUE(read_picture(file(name) + base + ".png", p)) << name << base;
    return p;
  }
  std::string description(const std::string& name, int n) {
    char base[16];
    std::snprintf(base, sizeof base, "/%04d.txt", n);
    return file_contents(file(name) + base);
  }
  // render's poster of a pane line, read back.
  Picture render(const PaneLine& pane, std::vector<std::string> extra) {
    std::vector<std::string> args{"render", "--quiet"};
    args.insert(args.end(), pane.options.begin(), pane.options.end());
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("--size=" + std::to_string(pane.w) + "x" + std::to_string(pane.h));
    // The counter gives each poster of a test its own file, so a second render does not overwrite
    // the first.
    const std::string out = file("render-" + std::to_string(renders_++) + ".png");
    args.push_back("-o");
    args.push_back(out);
    const RunResult run = run_velmorix(args);
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    Picture p;
    EXPECT_TRUE(read_picture(out, p));
    return p;
  }
  int renders_ = 0;
};
