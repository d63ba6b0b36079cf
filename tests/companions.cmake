# The companions shipped beside the module, tested as built: the resource module loaded as a
# data file, and the window library loaded from a folder of its own, with or without a loader.

# A fake WebView2Loader.dll that the window library's tests put beside it.
add_library(kx_fake_webview2_loader SHARED companions/webview2_loader/fake_loader.cpp
            companions/webview2_loader/WebView2Loader.def)
target_link_libraries(kx_fake_webview2_loader PRIVATE kx_options ole32 user32 gdi32)
set_target_properties(kx_fake_webview2_loader PROPERTIES PREFIX "" OUTPUT_NAME WebView2Loader
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/webview2_loader")

kx_test(kx_tests_kxres companions/resources LIBS comctl32 gdi32 user32 DEPENDS kxres)
kx_test(kx_tests_vdk companions/vdk LIBS ole32 user32 gdi32 DEPENDS VDKDll64 kxres kx_fake_webview2_loader
        RESOURCE_LOCK system_webview2_loader)
