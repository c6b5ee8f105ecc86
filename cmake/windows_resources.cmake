# The Windows tree's resources: the icon that the program's own renderer draws, reduced to 16,
# 32, 48 and 256 pixels in velmorix.ico; the version of project(VERSION); the name that the
# screen-saver settings list; and a manifest. Included by cmake/windows_saver.cmake.
enable_language(RC)
if(VELMORIX_HOST_TOOLS_DIR)
  set(render_icon_tool ${VELMORIX_HOST_TOOLS_DIR}/render_icon)
else()
  add_executable(render_icon ${CMAKE_SOURCE_DIR}/tools/render_icon.cpp ${CMAKE_SOURCE_DIR}/tools/ico_file.cpp)
  target_link_libraries(render_icon PRIVATE fractal graphics headless platform ZLIB::ZLIB)
  set(render_icon_tool render_icon)
endif()
set(VELMORIX_ICO ${CMAKE_BINARY_DIR}/generated/velmorix.ico)
add_custom_command(
  OUTPUT ${VELMORIX_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${render_icon_tool} ${VELMORIX_ICO}
  DEPENDS ${render_icon_tool}
  COMMENT "Drawing the icon")
add_custom_target(velmorix_icon DEPENDS ${VELMORIX_ICO})  # drawn once for both files
set(VELMORIX_MANIFEST ${CMAKE_BINARY_DIR}/generated/velmorix.manifest)
configure_file(${CMAKE_SOURCE_DIR}/win32/resources/velmorix.manifest.in ${VELMORIX_MANIFEST} @ONLY)

# One resource script for each file, which differ in their description and name.
function(velmorix_resources target file description)
  set(VELMORIX_RC_FILE ${file})
  set(VELMORIX_RC_DESCRIPTION ${description})
  set(script ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/win32/resources/velmorix.rc.in ${script} @ONLY)
  set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${VELMORIX_ICO} ${VELMORIX_MANIFEST})
  target_sources(${target} PRIVATE ${script})
  add_dependencies(${target} velmorix_icon)
endfunction()
velmorix_resources(velmorix velmorix.exe "VELMORIX")
velmorix_resources(velmorix_saver velmorix.scr "VELMORIX screen saver")
