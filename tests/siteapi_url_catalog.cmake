# The URL interface's request catalogue against the test site over HTTPS: every builder's wire
# form and the replies of the queries that keep them. Shares the site clients' test support.
kx_test(kx_tests_url_catalog siteapi_url_catalog LIBS kx_siteapi RESOURCE_LOCK registry DEPENDS install_root_cert)
if(TARGET kx_tests_url_catalog)
  target_sources(kx_tests_url_catalog PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients/site_client_support.cpp")
  target_include_directories(kx_tests_url_catalog PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/siteapi_clients")
endif()
