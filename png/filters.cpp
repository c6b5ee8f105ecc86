// The five filters of PNG's filter method 0.
#include "png/filters.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Picks whichever of a (left), b (above) and c (above left) lies nearest to a + b - c. With 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b;
// filtering and unfiltering must agree on that order.
std::uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Filter `type` of `row` into `out`; `up` is the row above or zeros.
void filter(int type, const std::uint8_t* row, const std::uint8_t* up, std::size_t n, int bpp, std::uint8_t* out) {
  const std::size_t k = static_cast<std::size_t>(bpp);
  switch (type) {
    case 0:
      for (std::size_t i = 0; i < n; ++i) out[i] = row[i];
      break;
    case 1:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - (i >= k ? row[i - k] : 0));
      break;
    case 2:
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - up[i]);
      break;
    case 3:
      // The two neighbours are added as int, so 200 and 100 average to 150 instead of wrapping at
      // 256 first.
      for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - ((i >= k ? row[i - k] : 0) + up[i]) / 2);
      break;
    default:
      // The first pixel has nothing to its left; with a and c zero the predictor always yields the
      // byte above.
      for (std::size_t i = 0; i < k && i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - up[i]);
      for (std::size_t i = k; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - paeth(row[i - k], up[i], up[i - k]));
  }
}

// Sums distances from zero modulo 256: 1 and 255 both count 1, while 128 counts most.
std::uint64_t signed_sum(const std::uint8_t* bytes, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
  return sum;
}

}  // namespace

void filter_rows(const std::uint8_t* previous, const std::uint8_t* rows, int count, std::size_t row_bytes,
                 int pixel_bytes, bool adaptive, std::vector<std::uint8_t>& out) {
  // Stands in for the missing row above the image's first row; left empty when a previous row is
  // given.
  const std::vector<std::uint8_t> zeros(previous ? 0 : row_bytes, 0);
  std::vector<std::uint8_t> trial(adaptive ? row_bytes : 0);
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* row = rows + static_cast<std::size_t>(r) * row_bytes;
    const std::uint8_t* up = r > 0 ? row - row_bytes : previous ? previous : zeros.data();
    const std::size_t at = out.size();
    out.resize(at + 1 + row_bytes);
    // Taken only after the resize, which may move the buffer.
    std::uint8_t* best = out.data() + at + 1;
    int best_type = 0;
    filter(0, row, up, row_bytes, pixel_bytes, best);
    if (adaptive) {
      std::uint64_t best_sum = signed_sum(best, row_bytes);
      for (int type = 1; type <= 4; ++type) {
        filter(type, row, up, row_bytes, pixel_bytes, trial.data());
        const std::uint64_t sum = signed_sum(trial.data(), row_bytes);
        // On a tie the lower filter type stays.
        if (sum >= best_sum) continue;
        best_sum = sum;
        best_type = type;
        std::copy(trial.begin(), trial.end(), best);
      }
    }
    out[at] = static_cast<std::uint8_t>(best_type);
  }
}

bool unfilter_row(int type, std::uint8_t* row, const std::uint8_t* up, std::size_t n, int bpp) {
  const std::size_t k = static_cast<std::size_t>(bpp);
  switch (type) {
    case 0:
      return true;
    case 1:
      // Left to right, so that row[i - k] is already restored when it is added; the first pixel is
      // stored as it was.
      for (std::size_t i = k; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - k]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + up[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + ((i >= k ? row[i - k] : 0) + up[i]) / 2);
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + (i >= k ? paeth(row[i - k], up[i], up[i - k]) : up[i]));
      return true;
    default:
      return false;
  }
}
