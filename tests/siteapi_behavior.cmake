# The site-behaviour model: its selection reads the user's registry. The scheduling page of the
# URL-interface client opens the recording stand-in browser as the http handler.
kx_test(kx_tests_behavior siteapi_behavior LIBS kx_siteapi RESOURCE_LOCK registry http_handler
        DEPENDS url_recorder)
if(TARGET kx_tests_behavior)
  target_sources(kx_tests_behavior PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/network/browser/browser_fixtures.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/foundation/system/registry_fixture.cpp")
endif()
