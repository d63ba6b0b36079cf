# The public header and the example host, tested from outside.

# The header compiles alone, with warnings as errors, in the standards a host may use, with this
# build's compiler and with MinGW GCC where it is installed.
find_program(KX_MINGW_GXX x86_64-w64-mingw32-g++-posix)
set(kx_header_alone "${CMAKE_CURRENT_SOURCE_DIR}/examples/header_alone/header_alone.cc")
set(kx_header_flags -Wall -Wextra -Werror -Wpedantic -fsyntax-only -I "${CMAKE_SOURCE_DIR}/include")
foreach(std 98 11 17 20)
  add_test(NAME kx_header_alone_clang_cxx${std}
           COMMAND ${CMAKE_CXX_COMPILER} --target=x86_64-w64-mingw32 -std=c++${std} ${kx_header_flags}
                   "${kx_header_alone}")
  if(KX_MINGW_GXX)
    add_test(NAME kx_header_alone_gcc_cxx${std}
             COMMAND ${KX_MINGW_GXX} -std=c++${std} ${kx_header_flags} "${kx_header_alone}")
  endif()
endforeach()

# The stand-in module that the host's tests load. Built by MinGW GCC where it is installed, so that
# a host of one compiler and a module of another meet through the header's interfaces.
set(kx_fake_dir "${CMAKE_CURRENT_SOURCE_DIR}/examples/fake_module")
function(kx_fake_module name def)
  set(output "${KX_TEST_BIN_DIR}/${name}.dll")
  if(KX_MINGW_GXX)
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${KX_TEST_BIN_DIR}"
      COMMAND ${KX_MINGW_GXX} -std=c++17 -O1 -Wall -Wextra -Werror -shared -static -DUNICODE -D_UNICODE
              -I "${CMAKE_SOURCE_DIR}/include" "${kx_fake_dir}/fake_kxsso.cc" "${kx_fake_dir}/${def}"
              -o "${output}"
      DEPENDS "${kx_fake_dir}/fake_kxsso.cc" "${kx_fake_dir}/${def}" "${CMAKE_SOURCE_DIR}/include/kxsso/kxsso.h"
      COMMENT "Building ${name}.dll with MinGW GCC"
      VERBATIM)
    add_custom_target(${name} DEPENDS "${output}")
  else()
    add_library(${name} SHARED "${kx_fake_dir}/fake_kxsso.cc" "${kx_fake_dir}/${def}")
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/include")
    target_compile_definitions(${name} PRIVATE UNICODE _UNICODE)
    target_compile_options(${name} PRIVATE -Wall -Wextra -Werror)
    set_target_properties(${name} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")
  endif()
endfunction()
kx_fake_module(kxsso_fake fake_kxsso.def)
kx_fake_module(kxsso_fake_partial fake_kxsso_partial.def)

kx_test(kx_tests_examples examples LIBS kx_platform DEPENDS kxsso-host kxsso_fake kxsso_fake_partial)

# The host ships too: the same image checks as the module's.
add_test(NAME kx_dist_kxsso_host COMMAND "${CMAKE_SOURCE_DIR}/testbed/check-binary" "${KX_DIST_DIR}/kxsso-host.exe")

# The README's host example signs the scripted user of the test site in through the shipped files.
add_test(NAME kx_example_minimal_host
         COMMAND bash -c "exec \"$0\" \"$1\" \"Z:$2\" \"$KX_SITE_URL/scripted\""
                 "${CMAKE_SOURCE_DIR}/testbed/wine-run" $<TARGET_FILE:kxsso-minimal-host> "${KX_DIST_DIR}/kxSSO.dll")
# It signs in at the shared test site and caches its ticket in the prefix's registry, which other
# tests reset and script.
set_tests_properties(kx_example_minimal_host PROPERTIES PASS_REGULAR_EXPRESSION "result 1, ticket of [1-9][0-9]* characters"
                     RESOURCE_LOCK registry)
add_test(NAME kx_readme_quotes_minimal_host
         COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md
                 -DEXAMPLE=${CMAKE_SOURCE_DIR}/examples/minimal_host/minimal_host.cpp
                 -P "${CMAKE_CURRENT_SOURCE_DIR}/examples/readme_quote.cmake")
