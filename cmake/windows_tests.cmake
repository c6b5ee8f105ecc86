# The Windows build's tests, run under Wine: the program's own code in-process, with GoogleTest
# built from its sources for this compiler. Tests that start the program through a POSIX shell,
# open an X or SDL window, or read PNG or GIF files through their libraries are the Linux build's.
include(CTest)
if(NOT BUILD_TESTING)
  return()
endif()
set(VELMORIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for this compiler")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELMORIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(fuzz|window|shell|web)/|/tests/(own_display|child_process)\\.cpp$")
# Of the atlas's, its panes' in the process; the runs of the binary are the Linux build's.
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/explore/(explore_exact|explore_run|windows_explore)_test\\.cpp$")
# Of the posters' tests, those that need no fork, terminal or libpng.
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/render/(png_file|progress|render_command|windows_poster)_test\\.cpp$")
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/(host/key_tables|fractal/lyapunov_map)_test\\.cpp$")
# The Linux build's tests of velmorix.exe, its saver and its installer under Wine.
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/win32/(windows_build|saver_wine)_test\\.cpp$")
add_executable(velmorix_tests ${TEST_SOURCES})
target_link_libraries(velmorix_tests PRIVATE velmorix_core headless win32 explore render gtest gtest_main gmock ZLIB::ZLIB)
target_compile_definitions(velmorix_tests PRIVATE
  VELMORIX_BINARY="$<TARGET_FILE:velmorix>"
  VELMORIX_EMULATOR=""
  VELMORIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VELMORIX_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VELMORIX_CMAKE="${CMAKE_COMMAND}"
  VELMORIX_MATHS="${VELMORIX_MATHS}")
add_dependencies(velmorix_tests velmorix)
include(GoogleTest)
gtest_discover_tests(velmorix_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
