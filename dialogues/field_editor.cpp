// Only the keys of a plain decimal number are taken; the parse alone judges the text.
#include "dialogues/field_editor.h"

#include <cstdlib>
#include <cstring>

#include "dialogues/backdrop.h"
#include "fractal/run_flags.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

// Room for 17 characters and the closing zero.
constexpr int buffer_size = 18;

// Prints the default and puts the cursor back on the first column, so typing starts on top of it.
// The blank in the format keeps a column for the sign.
void show_default(int column, int row, double default_value) {
  console_goto(column, row);
  console_printf("% .15f [default] ", default_value);
  console_goto(column, row);
}

bool number_key(int key) { return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.'; }

enum class Outcome { Entered, Escaped };

// Reads keys into the buffer until Enter or Esc; n counts the characters taken.
Outcome read_entry(int column, int row, int length, double default_value, char* buffer, int& n) {
  for (;;) {
    int key = kb_read();
    // The key is stored before it is judged, but it counts only when n moves on; otherwise the
    // next key overwrites it. n stays at most length - 1, so the write is within the buffer.
    buffer[n] = static_cast<char>(key);
    if (key == key_backspace) {
      if (n == 0) continue;
      --n;
      console_goto(column + n, row);
      console_write(" ");
      console_goto(column + n, row);
      // Once the last character is rubbed out the field counts as empty again, and the default it
      // stands for is shown.
      if (n == 0) show_default(column, row, default_value);
    } else if (key == key_esc) {
      return Outcome::Escaped;
    } else if (key == key_enter) {
      buffer[n] = '\0';
      return Outcome::Entered;
    } else if (number_key(key) && n < length - 1) {
      if (n == 0) {
        console_goto(column, row);
        console_printf("%c                           ", key);  // wipes the default text
      } else {
        console_goto(column + n, row);
        console_printf("%c", key);
      }
      ++n;
    }
  }
}

}  // namespace

// Asks until the text parses as a whole. "1.2.3" stops strtod at the second point and a lone "-"
// yields no number at all, so both beep, show the message for a second and start over with an
// empty entry.
double edit_number(int column, int row, int length, double default_value) {
  if (length > buffer_size) length = buffer_size;
  char buffer[buffer_size];
  for (;;) {
    std::memset(buffer, 0, sizeof buffer);
    show_default(column, row, default_value);
    int n = 0;
    if (read_entry(column, row, length, default_value, buffer, n) == Outcome::Escaped) {
      restart_requested = 1;
      return 0.0;
    }
    // Must come before the parse, which would take an empty text for an error.
    if (n == 0) return default_value;
    char* end = nullptr;
    double value = std::strtod(buffer, &end);
    if (end != buffer && *end == '\0') return value;
    beep_twice();
    console_goto(column, row);
    console_write("Not a valid float");
    delay_ms(1000);
  }
}

void exchange_doubles(double& first, double& second) {
  double kept = first;
  first = second;
  second = kept;
}
