kx_test(kx_tests_time foundation/time LIBS kx_time)
