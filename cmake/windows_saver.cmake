# The Windows tree's program, screen saver and installer.
# velmorix.exe is a program of the Windows subsystem, for which the Start menu opens no console;
# from a console's command line it writes to that console (win32/console.h). Both are stripped
# for the installer in Release: a third of the size.
set(VELMORIX_STRIP $<$<CONFIG:Release,MinSizeRel>:-s>)
target_link_options(velmorix PRIVATE -mwindows ${VELMORIX_STRIP})
# velmorix.scr: the same program again, whose name makes it answer Windows' screen-saver
# arguments.
target_sources(velmorix PRIVATE ${CMAKE_SOURCE_DIR}/saver_main.cpp)  # any copy renamed .scr answers too
get_target_property(velmorix_sources velmorix SOURCES)
get_target_property(velmorix_libraries velmorix LINK_LIBRARIES)
add_executable(velmorix_saver ${velmorix_sources})
target_link_libraries(velmorix_saver PRIVATE ${velmorix_libraries})
target_link_options(velmorix_saver PRIVATE -mwindows ${VELMORIX_STRIP})
set_target_properties(velmorix_saver PROPERTIES OUTPUT_NAME velmorix SUFFIX .scr)
set(VELMORIX_SAVER $<TARGET_FILE:velmorix_saver>)
include(cmake/windows_resources.cmake)

# A stand-in for the settings page's preview, for the Linux build's tests of the saver under Wine.
add_executable(saver_host tools/saver_host.cpp)

find_program(VELMORIX_MAKENSIS makensis)
if(NOT VELMORIX_MAKENSIS)
  message(STATUS "makensis not found (Debian: nsis): no velmorix-setup.exe")
  return()
endif()
set(VELMORIX_SETUP ${CMAKE_BINARY_DIR}/velmorix-setup.exe)
add_custom_command(
  OUTPUT ${VELMORIX_SETUP}
  COMMAND ${VELMORIX_MAKENSIS} -V2 -WX -DVERSION=${PROJECT_VERSION} -DEXE=$<TARGET_FILE:velmorix>
          -DSCR=${VELMORIX_SAVER} -DICON=${VELMORIX_ICO} -DREADME=${CMAKE_SOURCE_DIR}/README.md
          -DOUTFILE=${VELMORIX_SETUP} ${CMAKE_SOURCE_DIR}/installer/velmorix.nsi
  DEPENDS velmorix velmorix_saver velmorix_icon ${VELMORIX_ICO} ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_SOURCE_DIR}/installer/velmorix.nsi
  COMMENT "Making the installer velmorix-setup.exe")
add_custom_target(installer ALL DEPENDS ${VELMORIX_SETUP})
