kx_test(kx_tests_signin signin/login LIBS kx_signin RESOURCE_LOCK registry)
