// The encoder against a plain model of its rules: whole strings in a map, the same reset and
// width rules, the same block limits. Any other stream, even one that decodes to the same
// pixels, is wrong: the saved files must be these bytes.
#include <map>
#include <string>
#include <vector>

#include "gif/lzw.h"
#include "tests/gif/gif_judge.h"
#include "tests/support.h"

namespace {

// Between pixels `string_` is the string matched so far and `prefix_` its code. Output gathers in
// `blocks_`, which nothing clears, so each picture needs a new encoder.
class ModelEncoder {
 public:
  std::vector<std::uint8_t> encode(const std::vector<std::uint8_t>& pixels) {
    reset();
    for (std::uint8_t pixel : pixels) add(pixel);
    // The string is empty when the last pixel caused a reset, and then no data code is left to
    // send. Otherwise the last code counts too and can widen the end code.
    if (!string_.empty()) {
      emit(prefix_);
      ++count_;
      widen();
    }
    emit(end_code);
    flush(true);
    return blocks_;
  }

 private:
  void add(std::uint8_t pixel) {
    string_ += static_cast<char>(pixel);
    if (string_.size() == 1) {
      prefix_ = pixel;
      return;
    }
    auto found = table_.find(string_);
    // A string of 97 pixels can enter the table but is not followed, so no code sent stands for
    // more than 96.
    if (found != table_.end() && string_.size() <= 96) {
      prefix_ = found->second;
      return;
    }
    emit(prefix_);
    ++count_;
    if (found == table_.end()) {
      // The number comes from the count of data codes, the first being 257 + 1 = 258, so a code
      // that adds no string leaves its number unused.
      table_[string_] = 257 + count_;
      store_used_ += static_cast<int>(string_.size()) + 3;
    }
    string_.assign(1, static_cast<char>(pixel));
    prefix_ = pixel;
    widen();
    // The code limit is met at 257 + 3837 = 4094. The waiting pixel then goes out alone as data
    // code 3838, since the string it began cannot outlive the table.
    if (257 + count_ > 4093 || store_used_ > 23895) {
      emit(prefix_);
      ++count_;
      widen();
      reset();
    }
  }

  void widen() {
    // The width grows at 257 + 255 = 512, and again after 767 and 1791 data codes.
    if (257 + count_ == 1 << width_) ++width_;
  }

  void reset() {
    // The clear code goes first, while the old width still holds; only the codes after it start
    // again at 9 bits.
    emit(clear_code);
    table_.clear();
    string_.clear();
    count_ = 0;
    store_used_ = 1;
    width_ = 9;
  }

  void emit(int code) {
    for (int bit = 0; bit < width_; ++bit) bits_.push_back((code >> bit) & 1);
    flush(false);
  }

  // A block goes out once more than 250 whole bytes wait; the end takes the partial byte too.
  void flush(bool last) {
    std::size_t whole = bits_.size() / 8;
    if (!last && whole + 1 <= 251) return;
    std::size_t bytes = last ? (bits_.size() + 7) / 8 : whole;
    blocks_.push_back(static_cast<std::uint8_t>(bytes));
    for (std::size_t i = 0; i < bytes; ++i) {
      int value = 0;
      for (int bit = 0; bit < 8 && i * 8 + bit < bits_.size(); ++bit) value |= bits_[i * 8 + bit] << bit;
      blocks_.push_back(static_cast<std::uint8_t>(value));
    }
    // Bits past the last whole byte stay and open the next block.
    bits_.erase(bits_.begin(), bits_.begin() + static_cast<long>(std::min(bits_.size(), bytes * 8)));
  }

  std::map<std::string, int> table_;
  std::string string_;
  int prefix_ = 0, count_ = 0, store_used_ = 1, width_ = 9;
  std::vector<int> bits_;
  std::vector<std::uint8_t> blocks_;
};

std::vector<std::uint8_t> few_colours(int count, int colours, std::uint32_t seed) {
  std::vector<std::uint8_t> pixels(count);
  for (auto& p : pixels) {
    seed = seed * 1103515245u + 12345u;
    p = static_cast<std::uint8_t>((seed >> 16) % colours);
  }
  return pixels;
}

}  // namespace

TEST(LzwModelTest, EveryStreamIsTheModelsByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> pixels;
  };
  std::vector<std::uint8_t> gradient(640 * 480);
  // The index wraps at 256: the last pixel is 213 + 95 = 308, stored as 52.
  for (int i = 0; i < 640 * 480; ++i) gradient[i] = static_cast<std::uint8_t>((i % 640) / 3 + (i / 640) / 5);
  const Case cases[] = {
      {"two colours", few_colours(320 * 200, 2, 7)},
      {"four colours", few_colours(320 * 200, 4, 8)},
      {"sixteen colours", few_colours(640 * 480, 16, 9)},
      {"all colours", random_pixels(320 * 200, 10)},
      {"long runs", run_pixels(800 * 600, 3, 300, 11)},
      {"short runs", run_pixels(320 * 200, 40, 6, 12)},
      {"gradient", gradient},
      {"strides", stride_pixels(20000)},
      {"one pixel", {42}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> expected = ModelEncoder().encode(c.pixels);
    std::vector<std::uint8_t> actual = encode_pixels(c.pixels);
    ASSERT_EQ(actual.size(), expected.size()) << c.name;
    EXPECT_TRUE(actual == expected) << c.name;
  }
}
