#pragma once
// An X server of the test's own, so that no other test's window covers the one under test, takes
// its focus or moves its pointer, and no other test's keyboard map changes its keys.
#include <sys/types.h>

#include <string>

class OwnDisplay {
 public:
  explicit OwnDisplay(const std::string& size = "1280x1024x24");
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;
  // ":N" once the server listens; empty if it could not start.
  const std::string& name() const { return name_; }

 private:
  void start(const std::string& size);

  pid_t pid_ = -1;
  std::string name_;
};

// Why no display of the test's own can be had ("" when one can): the reason for a skip.
std::string why_no_own_display();
