// String table, reset and width rules, and the code packer.
#include "gif/lzw.h"

#include <cstring>

#include "platform/heap.h"

std::uint8_t* current_string = nullptr;
std::uint8_t* string_store = nullptr;
std::uint16_t* string_slots = nullptr;
std::int16_t code_width = 9;
SubBlockWriter sub_block_writer = nullptr;

namespace {

constexpr int longest_string = 97;      // a found string of this length is not extended
constexpr int code_limit = 4093;        // reset once a string would get a code above this
constexpr int store_limit = 23895;      // ... or once the store holds more than this
constexpr int block_limit = 251;        // a block goes out once its fill index passes this
constexpr std::size_t block_buffer_bytes = 267;

std::uint16_t prefix_code = 0;
std::uint16_t string_hash = 0;          // with one pixel K: (K + 1) * 301, so every length extends alike
std::uint16_t store_used = 1;
std::int16_t codes_since_clear = 0;

// Whole bytes go into block_buffer up to block_fill; the partly filled byte there is also held
// in partial_bits (its low bit_offset bits), so a code is one shift, one OR and one store.
std::uint8_t block_buffer[block_buffer_bytes];
std::int16_t block_fill = 1;
std::int16_t bit_offset = 0;
std::uint32_t partial_bits = 0;

inline std::uint64_t word_at(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint32_t half_at(const std::uint8_t* bytes) {
  std::uint32_t half;
  std::memcpy(&half, bytes, sizeof half);
  return half;
}

inline std::uint16_t code_at(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint16_t pre_hash(std::uint8_t pixel) { return static_cast<std::uint16_t>((pixel + 1) * 301); }

// An entry's pixels 1 to L - 1 against the current string's; the length byte and the last pixel
// are already known to agree. Overlapping loads, never past byte L of either string.
inline bool same_inner_pixels(const std::uint8_t* entry, const std::uint8_t* string, unsigned length) {
  if (length <= 4)  // bytes 1 to 2, or 1 to 3
    return length < 3 || (code_at(entry + 1) == code_at(string + 1) && code_at(entry + length - 2) == code_at(string + length - 2));
  if (length <= 8) return half_at(entry + 1) == half_at(string + 1) && half_at(entry + length - 4) == half_at(string + length - 4);
  for (unsigned i = 1; i + 8 <= length; i += 8)
    if (word_at(entry + i) != word_at(string + i)) return false;
  return word_at(entry + length - 8) == word_at(string + length - 8);
}

// The first slot to look in for a string of this hash: hash mod 6151, plus 1, taken as 0 when
// that is 6151.
inline unsigned first_slot(unsigned hash) { return (hash + 1) % string_slot_count; }

// Whether the entry holds the current string; the last pixel is looked at first, where strings
// that merely share a slot chain mostly differ.
inline bool holds_string(const std::uint8_t* entry, const std::uint8_t* string, unsigned length, std::uint8_t pixel) {
  return entry[0] == length && entry[length] == pixel &&
         (length == 2 ? entry[1] == string[1] : same_inner_pixels(entry, string, length));
}

// Length byte and pixels of the current string into a new entry, in words that stay inside it.
inline void copy_string(std::uint8_t* to, const std::uint8_t* string, unsigned length) {
  const unsigned bytes = length + 1;
  if (bytes < 8) {
    if (bytes < 4) {
      to[0] = string[0];
      to[1] = string[1];
      to[2] = string[2];
      return;
    }
    const std::uint32_t head = half_at(string), tail = half_at(string + bytes - 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + bytes - 4, &tail, 4);
    return;
  }
  for (unsigned i = 0; i + 8 <= bytes; i += 8) std::memcpy(to + i, string + i, 8);
  std::memcpy(to + bytes - 8, string + bytes - 8, 8);
}

// The block goes out with its length byte; the partly filled byte starts the next one.
[[gnu::noinline]] void write_block(unsigned fill, std::uint32_t partial) {
  block_buffer[0] = static_cast<std::uint8_t>(fill - 1);
  sub_block_writer(block_buffer, fill);
  block_buffer[1] = static_cast<std::uint8_t>(partial);
}

// One code into the block: bytes 0 to 3 from block_fill on take it with the partly filled
// byte; the bytes past that one were 0 and stay 0.
inline void put_code(std::uint16_t code) {
  std::uint32_t bits = partial_bits | std::uint32_t{code} << bit_offset;
  const unsigned used_bits = bit_offset + static_cast<unsigned>(code_width);
  std::memcpy(block_buffer + block_fill, &bits, 4);
  block_fill = static_cast<std::int16_t>(block_fill + (used_bits >> 3));
  partial_bits = bits >> (used_bits & ~7u);
  bit_offset = static_cast<std::int16_t>(used_bits & 7);
}

inline void emit_data_code(std::uint16_t code) {
  put_code(code);
  if (block_fill > block_limit) [[unlikely]] {
    write_block(static_cast<unsigned>(block_fill), partial_bits);
    block_fill = 1;
  }
  ++codes_since_clear;
  if (257 + codes_since_clear == 1 << code_width) ++code_width;  // a decoder widens here too
}

}  // namespace

bool obtain_encoder_buffers() {
  current_string = static_cast<std::uint8_t*>(heap_allocate(current_string_bytes));
  if (current_string) string_store = static_cast<std::uint8_t*>(heap_allocate(string_store_bytes));
  if (string_store) string_slots = static_cast<std::uint16_t*>(heap_allocate(string_slot_count * 2));
  if (string_slots) return true;
  release_encoder_buffers();
  return false;
}

void release_encoder_buffers() {
  heap_release(string_slots);
  heap_release(string_store);
  heap_release(current_string);
  string_slots = nullptr;
  string_store = nullptr;
  current_string = nullptr;
}

void init_code_packer() {
  block_fill = 1;
  bit_offset = 0;
  partial_bits = 0;
  std::memset(block_buffer, 0, sizeof block_buffer);
}

void reset_string_table() {
  emit_code(clear_code);
  current_string[0] = 0;
  codes_since_clear = 0;
  store_used = 1;
  string_store[0] = 0;
  code_width = 9;
  std::memset(string_slots, 0, string_slot_count * sizeof string_slots[0]);
}

void encode_pixel(std::uint8_t pixel) { encode_pixels(&pixel, 1); }

// The string's state lives in locals while it grows; the table's and the packer's stay in their
// records, used only when a string ends.
void encode_pixels(const std::uint8_t* pixels, std::size_t count) {
  std::uint8_t* const string = current_string;
  std::uint8_t* const store = string_store;
  std::uint16_t* const slots = string_slots;
  const std::uint8_t* const end = pixels + count;
  unsigned length = string[0];
  unsigned hash = string_hash;
  unsigned prefix = prefix_code;
  while (pixels != end) {
    const std::uint8_t pixel = *pixels++;
    string[0] = static_cast<std::uint8_t>(++length);
    string[length] = pixel;
    if (length == 1) [[unlikely]] {  // only at the start and after a reset
      prefix = pixel;
      hash = pre_hash(pixel);
      continue;
    }
    hash = (hash * (pixel + length) + 1) & 0xFFFF;
    // The search stops at the entry or at an empty slot; with at most 3837 entries in 6151
    // slots there always is one.
    unsigned slot = first_slot(hash);
    std::uint16_t offset;
    while ((offset = slots[slot]) != 0) {
      if (holds_string(store + offset + 2, string, length, pixel)) break;
      if (++slot == string_slot_count) slot = 0;
    }
    if (offset != 0 && length < longest_string) [[likely]] {
      prefix = code_at(store + offset);
      continue;
    }
    // No entry, or as long as strings get: the string without its last pixel goes out, and a
    // new string becomes the next entry.
    emit_data_code(static_cast<std::uint16_t>(prefix));
    if (offset == 0) {
      const unsigned used = store_used;
      const unsigned code = 257u + static_cast<unsigned>(codes_since_clear);
      std::uint8_t* const entry = store + used;
      slots[slot] = static_cast<std::uint16_t>(used);
      entry[0] = static_cast<std::uint8_t>(code);
      entry[1] = static_cast<std::uint8_t>(code >> 8);
      copy_string(entry + 2, string, length);
      store_used = static_cast<std::uint16_t>(used + length + 3);
    }
    length = 1;
    string[0] = 1;
    string[1] = pixel;
    prefix = pixel;
    hash = pre_hash(pixel);
    if (257 + codes_since_clear > code_limit || store_used > store_limit) [[unlikely]] {
      emit_data_code(pixel);
      reset_string_table();
      length = 0;
    }
  }
  string_hash = static_cast<std::uint16_t>(hash);
  prefix_code = static_cast<std::uint16_t>(prefix);
}

void finish_encoding() {
  if (current_string[0] > 0) emit_data_code(prefix_code);  // 0 only when the very last pixel caused a reset
  emit_code(end_code);
}

void emit_code(std::uint16_t code) {
  put_code(code);
  if (code != end_code && block_fill <= block_limit) return;
  if (code == end_code && bit_offset > 0) {  // the partly filled last byte belongs to it, its high bits 0
    ++block_fill;
    partial_bits = 0;
  }
  write_block(static_cast<unsigned>(block_fill), partial_bits);
  block_fill = 1;
}
