# The HTTP request objects against the test site over HTTPS, with the testbed's certificate-error
# and version-text modules, which the tests put beside themselves or take away.
kx_test(kx_tests_http network/http LIBS kx_network kx_test_site ws2_32 RESOURCE_LOCK registry telemetry_server
        DEPENDS kxusredt64 kxQL3Res install_root_cert kxSrv)
if(TARGET kx_tests_http)
  target_compile_definitions(kx_tests_http PRIVATE
    "KX_USREDT_STAND_IN=L\"Z:$<TARGET_FILE:kxusredt64>\""
    "KX_QL3RES_STAND_IN=L\"Z:$<TARGET_FILE:kxQL3Res>\"")
endif()
