# The shared-memory cache and the toggle fetch. The second process is a .cc file, so that the test
# program's own source glob does not take it in; the end-to-end tests use it as well, to fetch a
# toggle in a process of its own.
add_executable(kx_site_cache_child siteapi_cache/child/kx_site_cache_child.cc)
target_link_libraries(kx_site_cache_child PRIVATE kx_siteapi)
set_target_properties(kx_site_cache_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")
add_dependencies(kx_site_cache_child kx_test_bin_dir)

# The toggle fetch writes the feature-configuration file, which other programs remove: hence the
# registry lock that they take.
kx_test(kx_tests_siteapi_cache siteapi_cache LIBS kx_siteapi kx_test_site RESOURCE_LOCK registry
        DEPENDS kx_site_cache_child install_root_cert)
if(TARGET kx_tests_e2e)
  add_dependencies(kx_tests_e2e kx_site_cache_child)
endif()
