# Our own layer over Win32 and COM; the control-host tests also run Wine's own browser control.
kx_test(kx_tests_platform platform LIBS kx_platform gdi32 comctl32)
