# The sibling module's stand-in, which the credential tests put beside themselves or take away.
# The testbed's own list file may add it first.
if(NOT TARGET kxVEYUI64)
  add_subdirectory("${CMAKE_SOURCE_DIR}/testbed/veyui" "${CMAKE_BINARY_DIR}/testbed/veyui")
endif()

kx_test(kx_tests_network network/credentials LIBS kx_network RESOURCE_LOCK registry DEPENDS kxVEYUI64)
if(TARGET kx_tests_network)
  target_compile_definitions(kx_tests_network PRIVATE "KX_VEYUI_STAND_IN=L\"Z:$<TARGET_FILE:kxVEYUI64>\"")
endif()
