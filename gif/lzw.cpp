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

unsigned prefix_code = 0;
unsigned string_hash = 0;               // with one pixel K: (K + 1) * 301, so every length extends alike
unsigned store_used = 1;
unsigned codes_since_clear = 0;

// Whole bytes go into block_buffer up to block_fill; the partly filled byte there is also held
// in partial_bits (its low bit_offset bits), so a code is one shift, one OR and one store.
std::uint8_t block_buffer[block_buffer_bytes];
unsigned block_fill = 1;
unsigned bit_offset = 0;
std::uint32_t partial_bits = 0;

inline std::uint64_t word_at(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint16_t code_at(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint16_t pre_hash(std::uint8_t pixel) { return static_cast<std::uint16_t>((pixel + 1) * 301); }

// The first slot to look in for a string of this hash: hash mod 6151, plus 1, taken as 0 when
// that is 6151; that is (hash + 1) mod 6151, the quotient taken as a multiply and a shift that
// are exact for every hash + 1 up to 65536.
inline unsigned first_slot(unsigned hash) {
  const unsigned next = hash + 1;
  const auto quotient = static_cast<unsigned>((std::uint64_t{next} * 87283) >> 29);
  return next - quotient * static_cast<unsigned>(string_slot_count);
}

// The loop keeps bytes 0 to 7 of the current string (its length byte and first pixels, 0 past
// the last one) in a register, with a mask of those that belong to it: the bytes just written
// are not read back, and a string of up to 7 pixels is compared in one go.
inline std::uint64_t with_pixel(std::uint64_t head, std::uint64_t old_mask, std::uint64_t mask, unsigned length, unsigned pixel) {
  return (head & ~std::uint64_t{0xFF}) | length | (pixel * 0x0101010101010101u & (mask ^ old_mask));
}

// Whether the entry holds the current string of L pixels, the last one given.
inline bool holds_string(const std::uint8_t* entry, const std::uint8_t* string, std::size_t length, unsigned pixel,
                         std::uint64_t head, std::uint64_t mask) {
  if (((word_at(entry) ^ head) & mask) != 0) return false;
  if (length < 8) return true;
  if (entry[length] != pixel) return false;
  for (std::size_t i = 8; i + 8 <= length; i += 8)
    if (word_at(entry + i) != word_at(string + i)) return false;
  return word_at(entry + length - 8) == word_at(string + length - 8);
}

// Length byte and pixels of the current string into a new entry. Up to 7 pixels, the whole
// word goes in; its bytes past the entry are 0 and lie in the unused part of the store.
inline void copy_string(std::uint8_t* to, const std::uint8_t* string, unsigned length, unsigned pixel, std::uint64_t head) {
  std::memcpy(to, &head, 8);
  if (length < 8) return;
  for (unsigned i = 8; i + 8 <= length; i += 8) std::memcpy(to + i, string + i, 8);
  std::memcpy(to + length - 8, string + length - 8, 8);
  to[length] = static_cast<std::uint8_t>(pixel);
}

// The block goes out with its length byte; the partly filled byte starts the next one.
void write_block(unsigned fill, std::uint32_t partial) {
  block_buffer[0] = static_cast<std::uint8_t>(fill - 1);
  sub_block_writer(block_buffer, fill);
  block_buffer[1] = static_cast<std::uint8_t>(partial);
}

// The packer and the table counts, in locals of the pixel loop and back in their records
// whenever it calls out.
struct Packer {
  unsigned fill, bits, width, codes, used;
  std::uint32_t partial;

  void load() {
    fill = block_fill;
    bits = bit_offset;
    partial = partial_bits;
    width = static_cast<unsigned>(code_width);
    codes = codes_since_clear;
    used = store_used;
  }
  void save() const {
    block_fill = fill;
    bit_offset = bits;
    partial_bits = partial;
    code_width = static_cast<std::int16_t>(width);
    codes_since_clear = codes;
    store_used = used;
  }
  // Bytes 0 to 3 from fill on take the code with the partly filled byte; the bytes past that
  // one were 0 and stay 0.
  void put(unsigned code) {
    const std::uint32_t word = partial | code << bits;
    const unsigned next_bits = bits + width;
    std::memcpy(block_buffer + fill, &word, 4);
    fill += next_bits >> 3;
    partial = word >> (next_bits & ~7u);
    bits = next_bits & 7;
  }
  // A decoder widens its codes when its next code reaches the next power of two.
  void count_data_code() {
    ++codes;
    if (257 + codes == 1u << width) ++width;
  }
  bool block_full() const { return fill > block_limit; }
  bool table_full() const { return 257 + codes > code_limit || used > store_limit; }
  void emit_data_code(unsigned code) {
    put(code);
    if (block_full()) {
      write_block(fill, partial);
      fill = 1;
    }
    count_data_code();
  }
};

// The current string as the entry of the next code, in the empty slot that its search ended in.
inline void add_entry(Packer& packer, std::uint8_t* store, std::uint16_t* slots, const std::uint8_t* string, unsigned slot,
                      unsigned length, unsigned pixel, std::uint64_t head) {
  const unsigned used = packer.used;
  const unsigned code = 258u + packer.codes;
  std::uint8_t* const entry = store + used;
  slots[slot] = static_cast<std::uint16_t>(used);
  entry[0] = static_cast<std::uint8_t>(code);
  entry[1] = static_cast<std::uint8_t>(code >> 8);
  copy_string(entry + 2, string, length, pixel, head);
  packer.used = used + length + 3;
}

// A full block goes out; after a string that filled the table, the single pixel's code and the
// clear code follow.
[[gnu::noinline]] void block_or_table_full() {
  Packer packer;
  packer.load();
  if (packer.block_full()) {
    write_block(packer.fill, packer.partial);
    packer.fill = 1;
  }
  if (packer.table_full()) {
    packer.emit_data_code(current_string[1]);
    packer.save();
    reset_string_table();
    return;
  }
  packer.save();
}

// Where the pixel loop stands while it calls out; it takes its pointers back from here and from
// the buffers' records, so that nothing of it needs to live through the call.
const std::uint8_t* loop_next = nullptr;
const std::uint8_t* loop_end = nullptr;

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
  std::uint8_t* string = current_string;
  std::uint8_t* store = string_store;
  std::uint16_t* slots = string_slots;
  const std::uint8_t* end = pixels + count;
  std::size_t length = string[0];
  unsigned hash = string_hash;
  Packer packer;
  packer.load();
  std::uint64_t mask = length < 7 ? (std::uint64_t{1} << (8 * length + 8)) - 1 : ~std::uint64_t{0};
  std::uint64_t head = word_at(string) & mask;
  while (pixels != end) {
    const unsigned pixel = *pixels++;
    string[0] = static_cast<std::uint8_t>(++length);
    string[length] = static_cast<std::uint8_t>(pixel);
    const std::uint64_t old_mask = mask;
    mask = mask << 8 | 0xFF;
    head = with_pixel(head, old_mask, mask, static_cast<unsigned>(length), pixel);
    if (length == 1) [[unlikely]] {  // only at the start and after a reset
      prefix_code = pixel;
      hash = pre_hash(static_cast<std::uint8_t>(pixel));
      continue;
    }
    hash = (hash * (pixel + static_cast<unsigned>(length)) + 1) & 0xFFFF;
    // The search stops at the entry or at an empty slot; with at most 3837 entries in 6151
    // slots there always is one.
    unsigned slot = first_slot(hash);
    std::uint16_t offset;
    while ((offset = slots[slot]) != 0) {
      if (holds_string(store + offset + 2, string, length, pixel, head, mask)) break;
      if (++slot == string_slot_count) slot = 0;
    }
    if (offset != 0 && length < longest_string) [[likely]] {
      prefix_code = code_at(store + offset);  // in memory, the loop being short of registers
      continue;
    }
    // No entry, or as long as strings get: the string without its last pixel goes out, and the
    // current string becomes that pixel. A new string is entered with the code after it.
    if (offset == 0) add_entry(packer, store, slots, string, slot, static_cast<unsigned>(length), pixel, head);
    string[0] = 1;
    string[1] = static_cast<std::uint8_t>(pixel);
    length = 1;
    mask = 0xFFFF;
    head = 1 | pixel << 8;
    packer.put(prefix_code);
    packer.count_data_code();
    prefix_code = pixel;
    hash = pre_hash(static_cast<std::uint8_t>(pixel));
    if (packer.block_full() || packer.table_full()) [[unlikely]] {
      packer.save();
      loop_next = pixels;
      loop_end = end;
      block_or_table_full();
      packer.load();
      string = current_string;
      store = string_store;
      slots = string_slots;
      pixels = loop_next;
      end = loop_end;
      length = string[0];
      hash = pre_hash(string[1]);
      mask = length == 0 ? 0xFF : 0xFFFF;
      head = length == 0 ? 0 : 1 | std::uint64_t{string[1]} << 8;
    }
  }
  packer.save();
  string_hash = hash;
}

void finish_encoding() {
  if (current_string[0] > 0) {  // 0 only when the very last pixel caused a reset
    Packer packer;
    packer.load();
    packer.emit_data_code(prefix_code);
    packer.save();
  }
  emit_code(end_code);
}

void emit_code(std::uint16_t code) {
  Packer packer;
  packer.load();
  packer.put(code);
  if (code == end_code) {
    if (packer.bits > 0) {  // the partly filled last byte belongs to it, its high bits 0
      ++packer.fill;
      packer.partial = 0;
    }
    write_block(packer.fill, packer.partial);
    packer.fill = 1;
  } else if (packer.block_full()) {
    write_block(packer.fill, packer.partial);
    packer.fill = 1;
  }
  packer.save();
}
