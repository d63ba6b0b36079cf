# The site clients (request records, the URL- and XML-interface clients) against the test site over
# HTTPS. Their own folder, so that the site-API program's recursive glob does not take them in.
kx_test(kx_tests_siteclients siteapi_clients LIBS kx_siteapi kx_test_site RESOURCE_LOCK registry DEPENDS install_root_cert)
