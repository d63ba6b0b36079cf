# The WebView2 login dialog, created through the built window library from the built resource
# module. Each program lives in a folder of its own with the library and one WebView2 loader beside
# it (the library takes the loader from its own folder), so that the loader reaches no other test.
# A final page saves its ticket under the current user's key: hence the registry lock.
function(kx_webview2_dialog_test name dir loader)
  set(folder "${CMAKE_BINARY_DIR}/tests/${name}")
  kx_test(${name} ${dir} LIBS kx_signin RESOURCE_LOCK registry DEPENDS dist VDKDll64 kxres tvotraceX64 ${loader})
  if(TARGET ${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:VDKDll64> $<TARGET_FILE:tvotraceX64>
              $<TARGET_FILE:${loader}> "${folder}")
  endif()
endfunction()

# With the fake loader: creation, readiness, the wait and its fall-back, closing.
kx_webview2_dialog_test(kx_tests_signin_webview2 signin/dialogs/webview2/fake_loader kx_fake_webview2_loader)
# With the stand-in loader over Chromium: the field script on real pages.
if(TARGET WebView2Loader)
  kx_webview2_dialog_test(kx_tests_signin_webview2_browser signin/dialogs/webview2/browser WebView2Loader)
endif()
