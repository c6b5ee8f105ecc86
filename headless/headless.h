#pragma once
// The headless back end: virtual time, scripted keys, dumps. Chosen by main.
#include <memory>

struct Backend;

std::unique_ptr<Backend> make_headless_backend();
