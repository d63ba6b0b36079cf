kx_test(kx_tests_crypto foundation/crypto LIBS kx_crypto)
