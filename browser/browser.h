#pragma once
// The browser back end: a canvas, the page's keys and mouse, Web Audio. Chosen by main.
#include <memory>

struct Backend;

std::unique_ptr<Backend> make_browser_backend();
