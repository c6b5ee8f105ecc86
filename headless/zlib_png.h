#pragma once
// An indexed PNG made with zlib alone, for the builds without libpng that have zlib (Windows).
// Only for the headless back end.
#include <cstdint>
#include <string>
#include <vector>

// The whole file (empty when zlib fails): `indices` holds width x height palette indices row by row, `palette` 256
// entries of 8-bit red, green and blue.
std::string indexed_png(int width, int height, const std::vector<std::uint8_t>& indices,
                        const std::uint8_t palette[256][3]);
