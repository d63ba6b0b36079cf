# The session-key cipher and the OAuth token store, against the registry, the key containers and
# the data-protection service of the test prefix, with the sibling module's stand-in beside the
# test program or taken away (the credential tests' support does both).
if(NOT TARGET kxVEYUI64)
  add_subdirectory("${CMAKE_SOURCE_DIR}/testbed/veyui" "${CMAKE_BINARY_DIR}/testbed/veyui")
endif()

kx_test(kx_tests_oauth network/oauth LIBS kx_network RESOURCE_LOCK registry DEPENDS kxVEYUI64)
if(TARGET kx_tests_oauth)
  target_sources(kx_tests_oauth PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/network/credentials/credential_test_support.cpp")
  target_compile_definitions(kx_tests_oauth PRIVATE "KX_VEYUI_STAND_IN=L\"Z:$<TARGET_FILE:kxVEYUI64>\"")
endif()
