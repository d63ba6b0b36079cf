# A second process for the tests of the shared feature-configuration file. Its source is a .cc file
# so that the test program's own source glob does not take it in.
add_executable(kx_feature_config_child siteapi/config/child/kx_feature_config_child.cc)
target_link_libraries(kx_feature_config_child PRIVATE kx_siteapi)
set_target_properties(kx_feature_config_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")

# The registry lock also covers the user's shell folders, which one test points elsewhere.
kx_test(kx_tests_siteapi siteapi LIBS kx_siteapi RESOURCE_LOCK registry DEPENDS kx_feature_config_child)
