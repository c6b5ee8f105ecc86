#pragma once
// PNG's row filters (None, Sub, Up, Average, Paeth), forwards and back.
#include <cstddef>
#include <cstdint>
#include <vector>

// Appends `count` rows of `row_bytes` each, every one led by its filter type, to `out`. `previous`
// is the row above the first (null for the image's first row). `adaptive` chooses each row's
// filter by the smallest sum of its bytes taken as signed, as libpng does; otherwise None.
void filter_rows(const std::uint8_t* previous, const std::uint8_t* rows, int count, std::size_t row_bytes,
                 int pixel_bytes, bool adaptive, std::vector<std::uint8_t>& out);

// Undoes the filter `type` of `row` in place, `previous` being the row above (zeros for the
// first); false for an unknown type.
bool unfilter_row(int type, std::uint8_t* row, const std::uint8_t* previous, std::size_t row_bytes, int pixel_bytes);
