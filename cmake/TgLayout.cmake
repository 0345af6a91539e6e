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

# GCC 12 reports false out-of-bounds and overlap findings inside its own
# string and vector code when optimising at -O3 (std::string concatenation,
# vector insertion): in test and benchmark code, built at that level, they
# stay warnings instead of errors.
function(tg_tolerate_library_false_positives target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict
      -Wno-error=stringop-overread -Wno-error=array-bounds>)
  endif()
endfunction()

# tg_collect(<root> <recurse> <sources-var> <headers-var> <dirs-var>)
# The sources (*.cpp) and headers (*.h) of a library directory; with recurse,
# of its sub-folders too, except those that hold their own CMakeLists.txt
# (plug-ins and other targets that live below a library). dirs: every
# folder that holds headers (the library's public include path).
function(tg_collect root recurse out_sources out_headers out_dirs)
  if(recurse)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS LIST_DIRECTORIES false "${root}/*.cpp" "${root}/*.h")
  else()
    file(GLOB all CONFIGURE_DEPENDS LIST_DIRECTORIES false "${root}/*.cpp" "${root}/*.h")
  endif()
  set(sources)
  set(headers)
  set(dirs "${root}")
  foreach(f ${all})
    get_filename_component(d "${f}" DIRECTORY)
    # Skip files below a folder (under root) that is a target of its own.
    set(skip FALSE)
    set(up "${d}")
    while(NOT up STREQUAL root AND NOT up STREQUAL "")
      if(EXISTS "${up}/CMakeLists.txt")
        set(skip TRUE)
        break()
      endif()
      get_filename_component(up "${up}" DIRECTORY)
    endwhile()
    if(skip)
      continue()
    endif()
    if(f MATCHES "\\.cpp$")
      list(APPEND sources "${f}")
    else()
      list(APPEND headers "${f}")
      list(APPEND dirs "${d}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT sources)
  list(SORT headers)
  set(${out_sources} "${sources}" PARENT_SCOPE)
  set(${out_headers} "${headers}" PARENT_SCOPE)
  set(${out_dirs} "${dirs}" PARENT_SCOPE)
endfunction()

# The headers a library installs: all but the private ones (*Pvt.h).
function(tg_public_headers out)
  set(pub)
  foreach(h ${ARGN})
    if(NOT h MATCHES "Pvt\\.h$")
      list(APPEND pub "${h}")
    endif()
  endforeach()
  set(${out} "${pub}" PARENT_SCOPE)
endfunction()

# Public headers go flat into <prefix>/include/tesselgrid (basenames are
# unique across the kit); the list of every installed header is kept for the
# test that compiles them all in one translation unit.
set(TG_INCLUDE_SUBDIR "include/tesselgrid")
function(tg_install_headers lib)
  tg_public_headers(pub ${ARGN})
  install(FILES ${pub} DESTINATION ${TG_INCLUDE_SUBDIR})
  set_property(GLOBAL APPEND PROPERTY TG_INSTALLED_HEADERS ${pub})
  set_property(GLOBAL APPEND PROPERTY TG_HEADER_LIBRARIES ${lib})
endfunction()

# tg_add_library(<name> SHARED|STATIC [RECURSE] [SOURCES ...] [LINKS ...] [PRIVATE_LINKS ...])
# Sources default to every .cpp in the calling directory; with RECURSE, in its
# sub-folders too (each sub-folder with headers is on the public include
# path, so headers are included by their bare names). Sub-folders with a
# CMakeLists.txt of their own are left to it.
function(tg_add_library name kind)
  cmake_parse_arguments(A "RECURSE" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  tg_collect("${CMAKE_CURRENT_SOURCE_DIR}" "${A_RECURSE}" found_sources hdrs dirs)
  if(NOT A_SOURCES)
    set(A_SOURCES ${found_sources})
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  add_library(Tesselgrid::${name} ALIAS ${name})
  foreach(d ${dirs})
    target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${d}>")
  endforeach()
  target_include_directories(${name} INTERFACE "$<INSTALL_INTERFACE:${TG_INCLUDE_SUBDIR}>")
  target_link_libraries(${name} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "${TG_LIB_RPATH}" INSTALL_RPATH "${TG_LIB_RPATH}")
  install(TARGETS ${name} EXPORT TesselgridTargets
    LIBRARY DESTINATION ${TG_LIB_SUBDIR} ARCHIVE DESTINATION ${TG_LIB_SUBDIR})
  set_property(GLOBAL APPEND PROPERTY TG_EXPORTED_LIBRARIES ${name})
  tg_install_headers(${name} ${hdrs})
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
# The public headers are also recorded for tg_all_headers_check.
function(tg_header_check lib)
  tg_public_headers(pub ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TG_ALL_HEADERS ${pub})
  set_property(GLOBAL APPEND PROPERTY TG_ALL_HEADER_LIBRARIES ${lib})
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

# Every public header of every library together in one translation unit,
# included by its bare name as users include it: two headers that clash
# (guards, macros, declarations) fail here. Runs once the whole tree is
# configured (deferred below), so every library is covered, new ones
# through tg_header_check.
function(tg_all_headers_check)
  if(NOT TG_HEADER_CHECK)
    return()
  endif()
  get_property(hdrs GLOBAL PROPERTY TG_ALL_HEADERS)
  get_property(libs GLOBAL PROPERTY TG_ALL_HEADER_LIBRARIES)
  if(NOT hdrs)
    return()
  endif()
  set(names)
  foreach(h ${hdrs})
    get_filename_component(n "${h}" NAME)
    list(APPEND names "${n}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  list(REMOVE_DUPLICATES libs)
  set(content "// Generated: every public header of the kit in one translation unit.\n")
  foreach(n ${names})
    string(APPEND content "#include \"${n}\"\n")
  endforeach()
  set(gen "${CMAKE_BINARY_DIR}/header_check/tgAllHeaders.cpp")
  file(CONFIGURE OUTPUT "${gen}" CONTENT "${content}")
  add_library(tgAllHeadersCheck OBJECT "${gen}")
  target_link_libraries(tgAllHeadersCheck PRIVATE ${libs})
endfunction()
# The installed package: exported targets for every library (with their
# dependencies) and a CMake package configuration in lib/cmake/Tesselgrid,
# and tesselgrid.pc in lib/pkgconfig. Runs once the whole tree is
# configured, so every library made with tg_add_library is in it. Include
# directories a library names in the source or build tree serve only the
# build: they are kept out of the exported targets, which use the installed
# include directory.
function(tg_package)
  get_property(libs GLOBAL PROPERTY TG_EXPORTED_LIBRARIES)
  if(NOT libs)
    return()
  endif()
  foreach(lib ${libs})
    get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT dirs)
      continue()
    endif()
    set(fixed)
    foreach(d ${dirs})
      string(FIND "${d}" "${CMAKE_SOURCE_DIR}/" in_source)
      string(FIND "${d}" "${CMAKE_BINARY_DIR}/" in_build)
      if(in_source EQUAL 0 OR in_build EQUAL 0 OR d STREQUAL CMAKE_SOURCE_DIR)
        list(APPEND fixed "$<BUILD_INTERFACE:${d}>")
      else()
        list(APPEND fixed "${d}")
      endif()
    endforeach()
    set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${fixed}")
  endforeach()
  include(CMakePackageConfigHelpers)
  set(cmakedir "lib/cmake/Tesselgrid")
  install(EXPORT TesselgridTargets NAMESPACE Tesselgrid:: DESTINATION "${cmakedir}")
  set(TG_PACKAGE_TARGETS)
  set(TG_PACKAGE_LINK_FLAGS)
  # Highest library first, so that a static link would resolve too.
  set(reversed ${libs})
  list(REVERSE reversed)
  foreach(lib ${reversed})
    list(APPEND TG_PACKAGE_TARGETS "Tesselgrid::${lib}")
    string(APPEND TG_PACKAGE_LINK_FLAGS " -l${lib}")
  endforeach()
  string(STRIP "${TG_PACKAGE_LINK_FLAGS}" TG_PACKAGE_LINK_FLAGS)
  configure_package_config_file("${CMAKE_SOURCE_DIR}/cmake/TesselgridConfig.cmake.in"
    "${CMAKE_BINARY_DIR}/package/TesselgridConfig.cmake" INSTALL_DESTINATION "${cmakedir}")
  write_basic_package_version_file("${CMAKE_BINARY_DIR}/package/TesselgridConfigVersion.cmake"
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES "${CMAKE_BINARY_DIR}/package/TesselgridConfig.cmake"
    "${CMAKE_BINARY_DIR}/package/TesselgridConfigVersion.cmake" DESTINATION "${cmakedir}")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/tesselgrid.pc.in" "${CMAKE_BINARY_DIR}/package/tesselgrid.pc" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/package/tesselgrid.pc" DESTINATION "lib/pkgconfig")
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tg_all_headers_check)
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tg_package)
