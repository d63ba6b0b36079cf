# The login dialogs, with real windows: the browser-control dialog over the resource module's
# template, Wine's own browser control, and an in-test page where page content matters.
kx_test(kx_tests_signin_browser_dialog signin/dialogs/browser_control RESOURCE_LOCK registry
        LIBS kx_signin DEPENDS kxres)
