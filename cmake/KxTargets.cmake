# Common compile settings and the helper that makes one static library of a source folder.

add_library(kx_options INTERFACE)
target_compile_definitions(kx_options INTERFACE
  UNICODE _UNICODE NOMINMAX STRICT _WIN32_WINNT=0x0A00 WINVER=0x0A00)
target_compile_options(kx_options INTERFACE
  -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
  -Wno-language-extension-token -Wno-microsoft-cast
  $<$<CONFIG:Debug>:-O1 -g>)
if(KX_UBSAN)
  target_compile_options(kx_options INTERFACE
    -fsanitize=undefined -fsanitize-trap=undefined -fno-sanitize=function,vptr)
endif()
target_include_directories(kx_options INTERFACE
  "${CMAKE_SOURCE_DIR}/include" "${CMAKE_SOURCE_DIR}/src" "${KX_GENERATED_DIR}")

# kx_library(NAME DIR [DEPS ...] [EXCLUDE file ...]): every .cpp under DIR, built as one static library.
function(kx_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;SYSLIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC kx_options ${ARG_DEPS} ${ARG_SYSLIBS})
  else()
    # A folder whose code is still to come: nothing to compile yet.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kx_options ${ARG_DEPS} ${ARG_SYSLIBS})
  endif()
endfunction()
