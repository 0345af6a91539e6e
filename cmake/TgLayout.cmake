# The build tree reproduces the install layout, so that the install-directory
# finder locates plug-in description files, data and programs the same way in
# both:   <root>/lib/<platform>/<variant>/lib*.so
#         <root>/bin/<platform>/<variant>/<programs>
#         <root>/data/plugins/*.plg
set(TG_PLATFORM "linux64")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(TG_VARIANT "dbg")
else()
  set(TG_VARIANT "opt")
endif()
set(TG_LIB_SUBDIR "lib/${TG_PLATFORM}/${TG_VARIANT}")
set(TG_BIN_SUBDIR "bin/${TG_PLATFORM}/${TG_VARIANT}")
set(TG_PLUGIN_SUBDIR "data/plugins")

set(TG_STAGE_DIR "${CMAKE_BINARY_DIR}/install")
set(TG_STAGE_LIB_DIR "${TG_STAGE_DIR}/${TG_LIB_SUBDIR}")
set(TG_STAGE_BIN_DIR "${TG_STAGE_DIR}/${TG_BIN_SUBDIR}")
set(TG_STAGE_PLUGIN_DIR "${TG_STAGE_DIR}/${TG_PLUGIN_SUBDIR}")
file(MAKE_DIRECTORY "${TG_STAGE_LIB_DIR}" "${TG_STAGE_BIN_DIR}" "${TG_STAGE_PLUGIN_DIR}")

set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${TG_STAGE_LIB_DIR}")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${TG_STAGE_BIN_DIR}")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/archive")

# Libraries find their siblings next to themselves; programs find them in the
# parallel lib tree.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(TG_LIB_RPATH "$ORIGIN")
set(TG_BIN_RPATH "$ORIGIN/../../../${TG_LIB_SUBDIR}")

# tg_add_library(<name> SHARED|STATIC [SOURCES ...] [LINKS ...])
# Sources default to every .cpp in the calling directory (not recursive).
function(tg_add_library name kind)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "${TG_LIB_RPATH}" INSTALL_RPATH "${TG_LIB_RPATH}")
  install(TARGETS ${name} LIBRARY DESTINATION ${TG_LIB_SUBDIR} ARCHIVE DESTINATION ${TG_LIB_SUBDIR})
  file(GLOB hdrs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  install(FILES ${hdrs} DESTINATION include)
  tg_header_check(${name} ${hdrs})
endfunction()

# tg_add_plugin(<name> [SOURCES ...] [LINKS ...] [PLG files...])
# A plug-in is a loadable module in the lib tree; its description files are
# copied into data/plugins so the plug-in manager finds them.
function(tg_add_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PLG" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "${TG_LIB_RPATH}" INSTALL_RPATH "${TG_LIB_RPATH}")
  install(TARGETS ${name} LIBRARY DESTINATION ${TG_LIB_SUBDIR})
  foreach(plg ${A_PLG})
    get_filename_component(plgname "${plg}" NAME)
    configure_file("${plg}" "${TG_STAGE_PLUGIN_DIR}/${plgname}" COPYONLY)
    install(FILES "${plg}" DESTINATION ${TG_PLUGIN_SUBDIR})
  endforeach()
endfunction()

# tg_add_program(<name> [SOURCES ...] [LINKS ...])
function(tg_add_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "${TG_BIN_RPATH}" INSTALL_RPATH "${TG_BIN_RPATH}")
  install(TARGETS ${name} RUNTIME DESTINATION ${TG_BIN_SUBDIR})
endfunction()

# Every public header must compile on its own: one generated source per header.
function(tg_header_check lib)
  if(NOT TG_HEADER_CHECK OR NOT ARGN)
    return()
  endif()
  set(srcs)
  foreach(h ${ARGN})
    get_filename_component(hn "${h}" NAME_WE)
    set(gen "${CMAKE_BINARY_DIR}/header_check/${lib}/${hn}_alone.cpp")
    file(CONFIGURE OUTPUT "${gen}" CONTENT "#include \"${h}\"\n")
    list(APPEND srcs "${gen}")
  endforeach()
  add_library(${lib}_header_check OBJECT ${srcs})
  target_link_libraries(${lib}_header_check PRIVATE ${lib})
endfunction()
