// Draws the program's icon with its own renderer: a Standard attractor in the Blue scheme on a
// 1024 x 768 screen, its central square reduced to 256 x 256, written as an RGBA PNG whose
// untouched background is transparent; or, for Windows, reduced to 16, 32, 48 and 256 pixels in
// one .ico file.
#ifdef VELMORIX_ICON_PNG
#include <png.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "graphics/palette.h"
#include "graphics/video_state.h"
#include "headless/headless.h"
#include "platform/dac_widening.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tools/ico_file.h"

namespace {

constexpr int screen_width = 1024, screen_height = 768;
constexpr int icon_size = 256;
constexpr long steps = 6000000;

void draw() {
  PlatformConfig config;
  config.headless = true;
  config.clock_start = 0;
  config.keys.push_back({0, false, steps, true});  // the picture runs until the script ends
  platform_start(config, make_headless_backend);
  video.colour_count = 256;
  if (!detect_vesa()) throw ProgramExit{1};
  image = ImageParameters{};
  image.formula = Standard;
  image.a = -2.570031, image.b = -1.395348, image.c = 1.039303, image.d = 1.214590;
  image.x0 = image.y0 = 0.1;
  // The orbit stays within 2.25 of the origin; square pixels put it in the central 768 x 768.
  image.ymin = -2.4, image.ymax = 2.4;
  image.xmax = 2.4 * screen_width / screen_height, image.xmin = -image.xmax;
  image.colour_scheme = Blue;
  image.background = Black;
  set_video_mode(0x105);
  load_palette(Blue, Black);
  try {
    render_attractor();
  } catch (const ProgramExit&) {
  }
}

// Each pixel the average of a block of the central square's, as opaque as the block is lit.
std::vector<std::uint8_t> icon_pixels(int icon_size) {
  const int block = screen_height / icon_size;
  const std::uint8_t* screen = video_memory();
  std::vector<std::uint8_t> rgba(icon_size * icon_size * 4);
  const int left = (screen_width - screen_height) / 2;
  for (int y = 0; y < icon_size; ++y) {
    for (int x = 0; x < icon_size; ++x) {
      int sum[3] = {}, lit = 0;
      for (int dy = 0; dy < block; ++dy) {
        for (int dx = 0; dx < block; ++dx) {
          std::uint8_t index = screen[(y * block + dy) * screen_width + left + x * block + dx];
          if (index == 0) continue;
          std::uint8_t rgb[3];
          dac_read(index, rgb[0], rgb[1], rgb[2]);
          for (int c = 0; c < 3; ++c) sum[c] += widened_component(rgb[c]);
          ++lit;
        }
      }
      std::uint8_t* out = &rgba[(y * icon_size + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(lit ? sum[c] / lit : 0);
      out[3] = static_cast<std::uint8_t>(lit * 255 / (block * block));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_icon OUTPUT.png|OUTPUT.ico\n");
    return 2;
  }
  try {
    draw();
  } catch (const ProgramExit&) {
    std::fprintf(stderr, "render_icon: the adapter has no mode 105h\n");
    return 1;
  }
  const std::string path = argv[1];
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ico") == 0) {
    std::vector<IconImage> images;
    for (int size : {16, 32, 48, icon_size}) images.push_back({size, icon_pixels(size)});
    platform_stop();
    const std::string file = ico_file(images);
    FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out && !file.empty() && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out && std::fclose(out) != 0) written = false;
    if (written) return 0;
    std::fprintf(stderr, "render_icon: cannot write %s\n", path.c_str());
    return 1;
  }
#ifdef VELMORIX_ICON_PNG
  std::vector<std::uint8_t> rgba = icon_pixels(icon_size);
  platform_stop();
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png.height = icon_size;
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, argv[1], 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[1], png.message);
    return 1;
  }
  return 0;
#else
  std::fprintf(stderr, "render_icon: this build writes .ico files only\n");
  return 2;
#endif
}
