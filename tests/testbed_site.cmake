# The test site over HTTPS from inside the Wine prefix. Needs the site that ./dev starts
# (KX_SITE_URL, KX_UNTRUSTED_SITE_URL) and the test certificate in the prefix's Root store.
kx_test(kx_tests_testbed_site testbed/site LIBS wininet ole32 DEPENDS install_root_cert)
