# Cross-builds velmorix.exe for 64-bit Windows on a Debian machine with MinGW-w64 (the posix
# thread variant: the win32 one has no std::mutex) and runs the build's own tools, ctest and
# gtest_discover_tests through Wine (scripts/deps has the packages):
#   cmake -S . -B build-windows --toolchain cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# /usr/bin/wine wants the 32-bit Wine as well; the 64-bit one alone runs 64-bit programs.
find_program(VELMORIX_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VELMORIX_WINE wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VELMORIX_WINE}")
