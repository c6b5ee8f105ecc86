// Any screen of the five sizes, saved and decoded by giflib: the same size, the same pixels.
#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/program.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The table mixes one plain VGA mode, 0x13, with four VESA modes; the first input byte modulo 5
// picks the entry.
struct Mode {
  std::int16_t number, width, height;
};
constexpr Mode modes[] = {{0x13, 320, 200}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768},
                          {0x107, 1280, 1024}};

// The input after its first byte as (run length, index) pairs, repeated until the screen is full.
std::vector<std::uint8_t> screen_from(const std::uint8_t* data, std::size_t size, std::size_t pixels) {
  std::vector<std::uint8_t> screen;
  screen.reserve(pixels);
  // Fewer than two bytes hold no pair, and the wrap length below would be 0, a division by zero.
  // The screen becomes one colour: the single byte, or 0 when there is none.
  if (size < 2) {
    screen.assign(pixels, size ? data[0] : 0);
    return screen;
  }
  // The wrap length is the size rounded down to even, so data[i + 1] stays inside the input: 5
  // bytes use offsets 0, 2, 0, 2 and leave the last byte unread.
  for (std::size_t i = 0; screen.size() < pixels; i = (i + 2) % (size - size % 2)) {
    std::size_t run = 1 + data[i] % 64;
    for (std::size_t k = 0; k < run && screen.size() < pixels; ++k) screen.push_back(data[i + 1]);
  }
  return screen;
}

std::vector<std::uint8_t> decoded(const char* path, int& width, int& height) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (!gif) fuzz_fault("giflib cannot open the saved file");
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1) fuzz_fault("giflib refuses the saved file");
  const SavedImage& picture = gif->SavedImages[0];
  width = picture.ImageDesc.Width;
  height = picture.ImageDesc.Height;
  // The pixels are copied out first, because closing the file frees giflib's raster.
  std::vector<std::uint8_t> pixels(picture.RasterBits, picture.RasterBits + std::size_t(width) * height);
  DGifCloseFile(gif, &error);
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_in_own_directory("gif");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Mode& mode = modes[data[0] % 5];
  PlatformConfig config;
  config.keys.push_back({'x', false, 0});  // the key after the tune
  config.keys.push_back({0, false, 1, true});
  power_on_headless(config);
  if (mode.number != 0x13 && detect_vesa() != 1) fuzz_fault("no VESA BIOS");
  set_video_mode(mode.number);
  const std::size_t pixels = std::size_t(mode.width) * mode.height;
  // The expected picture is held apart from video memory, because saving draws progress marks over
  // the screen.
  const std::vector<std::uint8_t> screen = screen_from(data + 1, size - 1, pixels);
  std::copy(screen.begin(), screen.end(), const_cast<std::uint8_t*>(video_memory()));
  remove_saved_files();
  save_image();
  if (save_status != Saved) fuzz_fault("the save failed");
  int width = 0, height = 0;
  // A wrong pixel count already fails here, as vectors of different length are unequal; the size
  // check below still catches equal areas, such as 200 x 320 for 320 x 200.
  if (decoded(save_name, width, height) != screen) fuzz_fault("the decoded pixels differ");
  if (width != mode.width || height != mode.height) fuzz_fault("the decoded size differs");
  platform_stop();
  remove_saved_files();
  return 0;
}
