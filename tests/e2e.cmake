# The built DLL driven from outside, as a host loads it. These programs link nothing of src/, so
# that the only copy of the module in the process is the one under test.
kx_test(kx_tests_e2e e2e RESOURCE_LOCK registry
        DEPENDS dist kxSSO VDKDll64 kxres tvotraceX64 tvotrace_plain kx_oauth_seed)
if(TARGET kx_tests_e2e)
  target_link_libraries(kx_tests_e2e PRIVATE winhttp kx_test_exports)
endif()
