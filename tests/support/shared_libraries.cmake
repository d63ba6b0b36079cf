# What the tests and the benchmarks share, built without the test framework and without any of
# src/, so that programs that must hold only the built module's copy of its code can link them:
#   kx_test_pump     the message loop that waits for messages and events (support/pump/)
#   kx_test_exports  the module's exports taken by name, and one load of it (support/module/)
include_guard(GLOBAL)

add_library(kx_test_pump STATIC "${CMAKE_CURRENT_LIST_DIR}/pump/message_pump.cpp")
target_link_libraries(kx_test_pump PUBLIC kx_options user32)
target_include_directories(kx_test_pump PUBLIC "${CMAKE_CURRENT_LIST_DIR}/..")

add_library(kx_test_exports STATIC "${CMAKE_CURRENT_LIST_DIR}/module/module_exports.cpp")
target_link_libraries(kx_test_exports PUBLIC kx_options)
target_include_directories(kx_test_exports PUBLIC "${CMAKE_CURRENT_LIST_DIR}/..")
