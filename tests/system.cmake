# A small program that the process tests start, find and end. Its source is a .cc file so that the
# test program's own source glob does not take it in.
add_executable(kx_test_child foundation/system/child/kx_test_child.cc)
target_link_libraries(kx_test_child PRIVATE kx_options)
set_target_properties(kx_test_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")

kx_test(kx_tests_system foundation/system LIBS kx_system RESOURCE_LOCK registry DEPENDS kx_test_child)
