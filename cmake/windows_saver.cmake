# The Windows tree's screen saver and installer.
# velmorix.scr: the same program, whose name makes it answer Windows' screen-saver arguments.
target_sources(velmorix PRIVATE ${CMAKE_SOURCE_DIR}/saver_main.cpp)
set(VELMORIX_SAVER ${CMAKE_BINARY_DIR}/velmorix.scr)
add_custom_command(
  OUTPUT ${VELMORIX_SAVER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velmorix> ${VELMORIX_SAVER}
  DEPENDS velmorix
  COMMENT "Copying velmorix.exe to velmorix.scr")
add_custom_target(saver ALL DEPENDS ${VELMORIX_SAVER})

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
          -DSCR=${VELMORIX_SAVER} -DOUTFILE=${VELMORIX_SETUP} ${CMAKE_SOURCE_DIR}/installer/velmorix.nsi
  DEPENDS velmorix ${VELMORIX_SAVER} ${CMAKE_SOURCE_DIR}/installer/velmorix.nsi
  COMMENT "Making the installer velmorix-setup.exe")
add_custom_target(installer ALL DEPENDS ${VELMORIX_SETUP})
