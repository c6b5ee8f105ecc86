#pragma once
// Host files, as the DOS file services give them: handles, whole-block writes, results.
#include <cstddef>

using FileHandle = int;
constexpr FileHandle no_file = -1;

bool file_opens(const char* name);        // open for reading and close again: false when it cannot be opened
FileHandle file_create(const char* name); // create or replace for binary writing; no_file on failure
bool file_write(FileHandle file, const void* bytes, std::size_t count);  // true when every byte was written
bool file_close(FileHandle file);         // true when the file was closed cleanly
