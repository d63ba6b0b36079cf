# The XML-interface request catalogue against the test site over HTTPS: every builder's envelope as
# the site receives it, and the reply parsers on small scripted replies.
kx_test(kx_tests_xml_catalog siteapi_xml_catalog LIBS kx_siteapi RESOURCE_LOCK registry DEPENDS install_root_cert)
if(TARGET kx_tests_xml_catalog)
  target_sources(kx_tests_xml_catalog PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients/site_client_support.cpp")
  target_include_directories(kx_tests_xml_catalog PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients")
endif()
