#pragma once
// The saved file: GIF87a, the display's 256 colours, one image of the whole screen.
#include <cstdint>

// Creates save_file under save_name and writes up to the colour table; OpenFailed if it cannot.
void write_gif_header(std::uint16_t width, std::uint16_t height);
// The image, the progress marks, the end of the file, the tune; returns the key pressed after it.
int write_gif_image(std::uint16_t width, std::uint16_t height);
