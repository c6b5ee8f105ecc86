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
constexpr int no_slot = -1;

std::uint16_t prefix_code = 0;
std::uint16_t string_hash = 0;
std::uint16_t store_used = 1;
std::int16_t codes_since_clear = 0;

std::uint8_t block_buffer[block_buffer_bytes];
std::int16_t block_fill = 1;
std::int16_t bit_offset = 0;

inline std::uint64_t word_at(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The length byte and the pixels of an entry against the current string's. The last pixel is
// looked at first, where strings that merely share a slot chain mostly differ; then eight
// bytes at a time, the last word overlapping, never reading past either string.
inline bool same_string(const std::uint8_t* entry, const std::uint8_t* string, unsigned length) {
  if (entry[0] != string[0] || entry[length] != string[length]) return false;
  if (length < 9) {
    for (unsigned i = 1; i < length; ++i)
      if (entry[i] != string[i]) return false;
    return true;
  }
  for (unsigned i = 1; i + 8 <= length; i += 8)
    if (word_at(entry + i) != word_at(string + i)) return false;
  return word_at(entry + length - 8) == word_at(string + length - 8);
}

// The slot of the current string's entry, or the empty slot where it would go.
inline int search_slots(const std::uint16_t* slots, const std::uint8_t* store, const std::uint8_t* string,
                        unsigned length, std::uint16_t hash) {
  unsigned slot = hash % string_slot_count + 1;
  if (slot == string_slot_count) slot = 0;
  for (std::size_t tries = 0; tries < string_slot_count; ++tries) {
    const std::uint16_t offset = slots[slot];
    if (offset == 0 || same_string(store + offset + 2, string, length)) return static_cast<int>(slot);
    if (++slot == string_slot_count) slot = 0;
  }
  return no_slot;  // the table never holds more than 3837 of its 6151 slots
}

void add_entry(unsigned slot, unsigned length) {
  std::uint16_t code = static_cast<std::uint16_t>(257 + codes_since_clear);
  std::uint8_t* entry = string_store + store_used;
  string_slots[slot] = store_used;
  entry[0] = static_cast<std::uint8_t>(code);
  entry[1] = static_cast<std::uint8_t>(code >> 8);
  std::memcpy(entry + 2, current_string, length + 1);
  store_used = static_cast<std::uint16_t>(store_used + length + 3);
}

// A decoder widens its codes when its next code reaches the next power of two.
void apply_width_rule() {
  if (257 + codes_since_clear == 1 << code_width) ++code_width;
}

void emit_data_code(std::uint16_t code) {
  emit_code(code);
  ++codes_since_clear;
}

// The current string has no entry, or is as long as strings get: the string without its last
// pixel goes out, and the full string becomes the next entry. Kept out of the pixel loop.
[[gnu::noinline]] void string_ends(std::uint8_t pixel, unsigned length, int slot, bool found) {
  emit_data_code(prefix_code);
  if (!found && slot != no_slot) add_entry(static_cast<unsigned>(slot), length);
  current_string[0] = 1;
  current_string[1] = pixel;
  prefix_code = pixel;
  apply_width_rule();
  if (257 + codes_since_clear > code_limit || store_used > store_limit) {
    emit_data_code(prefix_code);
    apply_width_rule();
    reset_string_table();
  }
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

// The state lives in locals while strings grow, and goes back to the records when one ends.
void encode_pixels(const std::uint8_t* pixels, std::size_t count) {
  std::uint8_t* const string = current_string;
  const std::uint8_t* const store = string_store;
  const std::uint16_t* const slots = string_slots;
  unsigned length = string[0];
  std::uint16_t hash = string_hash;
  std::uint16_t prefix = prefix_code;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t pixel = pixels[i];
    string[0] = static_cast<std::uint8_t>(++length);
    string[length] = pixel;
    if (length == 1) {
      prefix = pixel;
      continue;
    }
    hash = length == 2 ? static_cast<std::uint16_t>(static_cast<std::uint16_t>((string[1] + 1) * 301) * (pixel + 2) + 1)
                       : static_cast<std::uint16_t>(hash * (pixel + length) + 1);
    const int slot = search_slots(slots, store, string, length, hash);
    const std::uint16_t offset = slot == no_slot ? 0 : slots[slot];
    if (offset != 0 && length < longest_string) {
      prefix = static_cast<std::uint16_t>(store[offset] | store[offset + 1] << 8);
      continue;
    }
    prefix_code = prefix;
    string_ends(pixel, length, slot, offset != 0);
    length = string[0];
    prefix = prefix_code;
  }
  string_hash = hash;
  prefix_code = prefix;
}

void finish_encoding() {
  if (current_string[0] > 0) {  // 0 only when the very last pixel caused a reset
    emit_data_code(prefix_code);
    apply_width_rule();
  }
  emit_code(end_code);
}

void emit_code(std::uint16_t code) {
  const std::uint32_t bits = std::uint32_t{code} << bit_offset;
  block_buffer[block_fill] |= static_cast<std::uint8_t>(bits);
  block_buffer[block_fill + 1] |= static_cast<std::uint8_t>(bits >> 8);
  block_buffer[block_fill + 2] |= static_cast<std::uint8_t>(bits >> 16);
  bit_offset = static_cast<std::int16_t>(bit_offset + code_width);
  while (bit_offset >= 8) {
    bit_offset = static_cast<std::int16_t>(bit_offset - 8);
    ++block_fill;
  }
  if (block_fill <= block_limit && code != end_code) return;
  if (code == end_code && bit_offset > 0) ++block_fill;  // the partly filled last byte belongs to it
  block_buffer[0] = static_cast<std::uint8_t>(block_fill - 1);
  sub_block_writer(block_buffer, static_cast<std::size_t>(block_fill));
  // The partly filled byte and what follows it start the next block.
  std::memmove(block_buffer + 1, block_buffer + block_fill, 5);
  std::memset(block_buffer + 6, 0, block_buffer_bytes - 6);
  block_fill = 1;
}
