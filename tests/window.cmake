kx_test(kx_tests_window foundation/window LIBS kx_window)
