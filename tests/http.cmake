# The HTTP request objects against the test site over HTTPS, with the testbed's certificate-error
# and version-text modules, which the tests put beside themselves or take away.
kx_test(kx_tests_http network/http LIBS kx_network kx_test_site ws2_32 RESOURCE_LOCK registry telemetry_server
        DEPENDS kxusredt64 kxQL3Res install_root_cert kxSrv)
if(TARGET kx_tests_http)
  target_compile_definitions(kx_tests_http PRIVATE
    "KX_USREDT_STAND_IN=L\"Z:$<TARGET_FILE:kxusredt64>\""
    "KX_QL3RES_STAND_IN=L\"Z:$<TARGET_FILE:kxQL3Res>\"")
endif()

# A process of its own that reports the two user agents, which are built once per process.
add_executable(kx_user_agent_child network/http/child/kx_user_agent_child.cc)
target_link_libraries(kx_user_agent_child PRIVATE kx_network)
set_target_properties(kx_user_agent_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")
add_dependencies(kx_user_agent_child kx_test_bin_dir)
if(TARGET kx_tests_http)
  add_dependencies(kx_tests_http kx_user_agent_child)
endif()
