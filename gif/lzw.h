#pragma once
// The LZW encoder of the saved files: 9- to 12-bit codes, whole strings in a store found through
// hash slots, packed least significant bit first into sub-blocks of at most 253 bytes.
#include <cstddef>
#include <cstdint>

constexpr std::uint16_t clear_code = 256;  // minimum code size 8
constexpr std::uint16_t end_code = 257;

constexpr std::size_t current_string_bytes = 100;
constexpr std::size_t string_store_bytes = 24000;
constexpr std::size_t string_slot_count = 6151;

// The three heap blocks, obtained per file.
extern std::uint8_t* current_string;  // byte 0: length L (0 to 97); bytes 1 to L: the pixels
extern std::uint8_t* string_store;    // entries from offset 1: code (2 bytes, little-endian), L, L pixels
extern std::uint16_t* string_slots;   // 0, or the store offset of one entry

extern std::int16_t code_width;       // bits of the next code, 9 to 12

// Every finished sub-block (its length byte and data bytes) goes through this one function.
using SubBlockWriter = void (*)(const std::uint8_t* bytes, std::size_t count);
extern SubBlockWriter sub_block_writer;

bool obtain_encoder_buffers();   // current_string, string_store, string_slots; on failure none is kept
void release_encoder_buffers();

// In this order, with code_width set to 9 first: init_code_packer, reset_string_table,
// encode_pixel for every pixel in row order (or encode_pixels for runs of them), finish_encoding.
void init_code_packer();
void reset_string_table();       // writes the clear code, then empties the table
void encode_pixel(std::uint8_t pixel);
void encode_pixels(const std::uint8_t* pixels, std::size_t count);  // the same, pixel after pixel
void finish_encoding();          // the pending string's code, the end code, the last sub-block
void emit_code(std::uint16_t code);
