#pragma once
// Saving the graphics screen as the first free velmori1.gif to velmori9.gif, and the result box.
#include <cstdint>

#include "platform/files.h"

enum SaveStatus : std::int16_t {
  NoSave = 0,
  Saved = 1,           // a free name was found; after the image writer: the file is complete
  NamesExhausted = 2,  // all nine names exist; nothing was written
  OpenFailed = 3,      // the chosen file cannot be created
  OutOfMemory = 4,     // an encoder buffer cannot be had
  WriteFailed = 5,     // a write or the close of the file failed
};

extern SaveStatus save_status;     // the result of the last save attempt
extern char save_name[13];         // "velmori1.gif"; only the digit changes
constexpr int save_name_digit = 7;
constexpr char save_stem[] = "velmori";
extern FileHandle save_file;       // the file being written

void find_free_name();   // sets save_name and Saved, or NamesExhausted; touches no file
void save_image();       // the screen to the next free name; the result in save_status
int show_save_result();  // the box for save_status in text mode; returns the key that closed it
