#pragma once
// The program's version, as --version prints it.
constexpr const char* velmorix_version = "velmorix 0.1.0";
