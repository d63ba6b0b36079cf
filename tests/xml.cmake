kx_test(kx_tests_xml foundation/xml LIBS kx_xml ws2_32)
