kx_test(kx_tests_signin signin/login LIBS kx_signin RESOURCE_LOCK registry)
kx_test(kx_tests_signin_cache signin/cache LIBS kx_signin RESOURCE_LOCK registry)
kx_test(kx_tests_signin_manager signin/manager LIBS kx_signin)
