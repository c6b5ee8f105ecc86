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
