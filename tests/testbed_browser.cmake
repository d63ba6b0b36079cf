# The browser stand-ins, driven through COM and their loader as a host drives them, over a real
# Chromium, a page server of the test on loopback and the test site. The browser control's class
# must be registered in the prefix (register_browser_standins of testbed/lib/browser.sh).
kx_test(kx_tests_testbed_browser testbed/browser LIBS kx_devtools ws2_32 ole32 oleaut32 uuid
        DEPENDS WebView2Loader kxbrowsercontrol RESOURCE_LOCK system_webview2_loader)
