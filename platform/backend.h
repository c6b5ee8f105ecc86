#pragma once
// What differs between the window and the headless back end. Not for use above platform/.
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
  virtual long seconds() = 0;            // calendar clock
  virtual int mouse_buttons() = 0;
  virtual void mouse_visible(bool visible) = 0;
  virtual void stop() = 0;               // once, when the program ends
  // The governor: `tests` key tests have been made at `pace` a second; let their time pass.
  virtual void paced(long tests, long pace) = 0;
  virtual void show_pace(const std::string&) {}  // the window's title names the pace
  virtual double virtual_seconds() { return 0; }  // time that passed only on the emulated PC
};

extern std::unique_ptr<Backend> backend;

std::unique_ptr<Backend> make_headless_backend();
std::unique_ptr<Backend> make_window_backend();  // fails with ProgramExit(2) and a message without a display
