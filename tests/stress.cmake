# The built DLL under a random host, and loaded, worked and unloaded over and over, also with work
# in flight. Like the end-to-end tests these programs link nothing of src/: the module under test is
# the only copy in the process. They share the registry, the feature-configuration file and the
# site's scripts with the end-to-end tests, hence the lock.
set(kx_stress_dir "${CMAKE_CURRENT_SOURCE_DIR}/stress")

# A host process that exits with work in flight; the tests start it and wait for its end.
add_executable(kx_stress_child "${kx_stress_dir}/child/exit_with_work_main.cpp")
target_link_libraries(kx_stress_child PRIVATE kx_options kx_test_pump kx_test_exports shell32)
target_include_directories(kx_stress_child PRIVATE "${CMAKE_SOURCE_DIR}/include")
set_target_properties(kx_stress_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")

file(GLOB kx_stress_sources CONFIGURE_DEPENDS "${kx_stress_dir}/*.cpp")
add_executable(kx_tests_stress ${kx_stress_sources}
  "${CMAKE_CURRENT_SOURCE_DIR}/e2e/signin_host.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/e2e/module_package.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/e2e/site_control.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/e2e/feature_config_writer.cpp")
target_link_libraries(kx_tests_stress PRIVATE kx_test_support kx_test_exports winhttp)
set_target_properties(kx_tests_stress PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")
add_dependencies(kx_tests_stress kx_test_bin_dir kx_stress_child dist kxSSO VDKDll64 kxres tvotraceX64
  kx_oauth_seed)
# The schedules that met faults of the module run apart, each within its own time limit.
add_test(NAME kx_tests_stress COMMAND "${CMAKE_SOURCE_DIR}/testbed/run-gtest" $<TARGET_FILE:kx_tests_stress>
  --gtest_filter=-Found/RandomHostFault.*)
add_test(NAME kx_tests_stress_faults COMMAND "${CMAKE_SOURCE_DIR}/testbed/run-gtest"
  $<TARGET_FILE:kx_tests_stress> --gtest_filter=Found/RandomHostFault.*)
set_tests_properties(kx_tests_stress kx_tests_stress_faults PROPERTIES TIMEOUT ${KX_TEST_TIMEOUT}
  RESOURCE_LOCK registry ENVIRONMENT "KX_BUILD_DIR=Z:${CMAKE_BINARY_DIR};KX_SOURCE_DIR=Z:${CMAKE_SOURCE_DIR}")
