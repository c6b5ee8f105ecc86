// Turns a PSF1 8 x 16 console font (gzip-compressed) into a C++ table of
// 256 glyphs of 16 bytes, in the font's own glyph order.
#include <zlib.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: psf_to_table FONT.psf.gz OUT.cpp\n");
    return 2;
  }
  gzFile in = gzopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "psf_to_table: cannot open %s\n", argv[1]);
    return 1;
  }
  // A 4-byte header, then the glyphs. Anything after them in a longer font is left unread.
  std::vector<unsigned char> data(4 + 256 * 16);
  int got = gzread(in, data.data(), static_cast<unsigned>(data.size()));
  gzclose(in);
  // A short file or a read error (-1) fails the length test, so the header bytes count only after
  // a full read; byte 3 is the glyph height.
  if (got != static_cast<int>(data.size()) || data[0] != 0x36 || data[1] != 0x04 || data[3] != 16) {
    std::fprintf(stderr, "psf_to_table: %s is not a PSF1 font of 8 x 16 glyphs\n", argv[1]);
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "psf_to_table: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out, "// Generated at build time from %s.\n#include <cstdint>\n", argv[1]);
  std::fprintf(out, "extern const std::uint8_t font_8x16_table[256 * 16] = {\n");
  for (int glyph = 0; glyph < 256; ++glyph) {
    std::fprintf(out, " ");
    // One byte a row: glyph 65 starts at 4 + 65 * 16 = 1044.
    for (int row = 0; row < 16; ++row) std::fprintf(out, " 0x%02x,", data[4 + glyph * 16 + row]);
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "};\n");
  // Closing flushes the buffered text, so a full disk may show only here.
  return std::fclose(out) == 0 ? 0 : 1;
}
