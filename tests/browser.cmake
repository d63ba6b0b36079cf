# Browser launching and detection against the real registry, shell and Internet Explorer COM class,
# with the testbed's stand-in browser, which the tests register as the http handler themselves and
# unregister again (lock http_handler). Their other registry settings stay in a private hive.
kx_test(kx_tests_browser network/browser LIBS kx_network RESOURCE_LOCK http_handler DEPENDS url_recorder)
if(TARGET kx_tests_browser)
  target_sources(kx_tests_browser PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/foundation/system/registry_fixture.cpp")
endif()
