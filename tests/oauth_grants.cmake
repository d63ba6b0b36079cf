# The OAuth token manager and its grants against the test site over HTTPS, with the sibling
# module's stand-in beside the test program or taken away, and a small plug-in client that the
# tests start many times at once.
if(NOT TARGET kxVEYUI64)
  add_subdirectory("${CMAKE_SOURCE_DIR}/testbed/veyui" "${CMAKE_BINARY_DIR}/testbed/veyui")
endif()

add_executable(kx_oauth_token_client "${CMAKE_CURRENT_SOURCE_DIR}/network/oauth_grants_client/token_client_main.cpp")
target_link_libraries(kx_oauth_token_client PRIVATE kx_options kx_network)
target_link_options(kx_oauth_token_client PRIVATE -municode)
set_target_properties(kx_oauth_token_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")
add_dependencies(kx_oauth_token_client kx_test_bin_dir)

kx_test(kx_tests_oauth_grants network/oauth_grants LIBS kx_network kx_test_site RESOURCE_LOCK registry
        DEPENDS kxVEYUI64 kx_oauth_token_client install_root_cert)
if(TARGET kx_tests_oauth_grants)
  target_sources(kx_tests_oauth_grants PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/network/credentials/credential_test_support.cpp")
  target_compile_definitions(kx_tests_oauth_grants PRIVATE "KX_VEYUI_STAND_IN=L\"Z:$<TARGET_FILE:kxVEYUI64>\"")
endif()
