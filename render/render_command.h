#pragma once
// `velmorix render`: a poster of any picture at any size, straight to a PNG file.
#include <string>
#include <vector>

// The arguments after "render"; returns the exit status.
int render_main(const std::vector<std::string>& args);
