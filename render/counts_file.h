#pragma once
// A share of an attractor poster: the visit counts of its orbits over the whole grid, with the
// command's options, so that shares made anywhere can be checked against each other and summed.
//
// The file: text lines, then the counts.
//   VELMORIX-COUNTS 1
//   width W
//   height H
//   share I/N
//   points P
//   parameters <the options, one line>
//   <an empty line>
// then W x H counts, row by row from row 0, each a little-endian 32-bit unsigned number, all as
// one zlib stream (RFC 1950), which ends the file. A grid mostly empty compresses well. The stream
// is deflated on `threads` in blocks of a fixed size, so that its bytes never depend on them.
#include <cstdint>
#include <string>
#include <vector>

struct CountsHeader {
  int width = 0, height = 0;  // the grid: the poster's pixels times the supersampling
  int share = 0, shares = 1;  // this is share `share` (1-based) of `shares`
  std::uint64_t points = 0;   // the points of this share's orbits
  std::string parameters;     // the command's options, without --share and -o
};

bool write_counts_file(const std::string& path, const CountsHeader& header, const std::uint32_t* counts,
                       std::string& error, int threads = 1);
// Reads a counts file; adds its counts into `counts` (width x height, already sized) when it
// is non-null, a sum that stops at the largest count rather than wrapping. False with a message on a bad or truncated file.
// With `counts` null only the header is read.
bool read_counts_file(const std::string& path, CountsHeader& header, std::vector<std::uint32_t>* counts,
                      std::string& error);
