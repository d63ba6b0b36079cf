# The XML-interface request catalogue against the test site over HTTPS: every builder's envelope as
# the site receives it, and the reply parsers on small scripted replies. A join page's link goes to
# the recording stand-in browser as the http handler.
kx_test(kx_tests_xml_catalog siteapi_xml_catalog LIBS kx_siteapi kx_test_site RESOURCE_LOCK registry http_handler
        DEPENDS install_root_cert url_recorder)
if(TARGET kx_tests_xml_catalog)
  target_sources(kx_tests_xml_catalog PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients/site_client_support.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/network/browser/browser_fixtures.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/foundation/system/registry_fixture.cpp")
  target_include_directories(kx_tests_xml_catalog PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients")
endif()
