# Cross-builds velmorix for arm64 on a Debian amd64 machine, against the arm64 -dev packages
# installed beside the amd64 ones (multiarch; scripts/deps has the list):
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
# The build's own tools, ctest and gtest_discover_tests run the arm64 programs through
# qemu-aarch64-static (with the multiarch libc6:arm64, not -L /usr/aarch64-linux-gnu, whose
# libc hangs the row pool's threads).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the arm64 libraries and their .pc files live in /usr/lib/aarch64-linux-gnu.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_program(VELMORIX_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VELMORIX_QEMU_AARCH64}")
