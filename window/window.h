#pragma once
// The window back end. Chosen by main.
#include <memory>

struct Backend;

std::unique_ptr<Backend> make_window_backend();  // fails with ProgramExit(2) and a message without a display
