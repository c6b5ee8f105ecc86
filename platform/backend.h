#pragma once
// What differs between the back ends (headless, the window, the browser). For platform/ and the back ends only.
#include <cstdint>
#include <memory>
#include <string>

struct Backend {
  virtual ~Backend() = default;
  virtual bool key_waiting() = 0;        // the keyboard test
  // Up to `wanted` further tests that may be answered "no key" at once, counted as made.
  virtual long quiet_tests(long) { return 0; }
  virtual int read_key() = 0;            // blocking read of one code
  virtual void tone(unsigned hz) = 0;    // speaker on
  virtual void silence() = 0;            // speaker off
  virtual void delay(unsigned ms) = 0;
  virtual std::int64_t seconds() = 0;    // calendar clock
  virtual int mouse_buttons() = 0;
  virtual void mouse_visible(bool visible) = 0;
  virtual void stop() = 0;               // once, when the program ends
  // The governor: `tests` key tests have been made at `pace` a second; let their time pass.
  virtual void paced(long tests, long pace) = 0;
  virtual void show_pace(const std::string&) {}  // the window's title names the pace
  virtual double virtual_seconds() { return 0; }  // time that passed only on the emulated PC
  virtual void file_written(const std::string&) {}  // a file the program created is complete
};

extern std::unique_ptr<Backend> backend;
