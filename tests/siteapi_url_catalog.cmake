# The URL interface's request catalogue against the test site over HTTPS: every builder's wire
# form and the replies of the queries that keep them. Shares the site clients' test support. The
# browser steps open the recording stand-in browser as the http handler; the join of another site
# reads the identity-service token through the sibling module's stand-in.
if(NOT TARGET kxVEYUI64)
  add_subdirectory("${CMAKE_SOURCE_DIR}/testbed/veyui" "${CMAKE_BINARY_DIR}/testbed/veyui")
endif()

kx_test(kx_tests_url_catalog siteapi_url_catalog LIBS kx_siteapi kx_test_site ws2_32 RESOURCE_LOCK registry http_handler
        DEPENDS install_root_cert url_recorder kxVEYUI64)
if(TARGET kx_tests_url_catalog)
  target_sources(kx_tests_url_catalog PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients/site_client_support.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/network/browser/browser_fixtures.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/foundation/system/registry_fixture.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/network/credentials/credential_test_support.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/network/http/plain_http_server.cpp")
  target_include_directories(kx_tests_url_catalog PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients"
    "${CMAKE_CURRENT_SOURCE_DIR}/network/credentials"
    "${CMAKE_CURRENT_SOURCE_DIR}/network/http")
  target_compile_definitions(kx_tests_url_catalog PRIVATE "KX_VEYUI_STAND_IN=L\"Z:$<TARGET_FILE:kxVEYUI64>\"")
endif()
