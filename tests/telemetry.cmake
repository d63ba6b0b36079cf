# The telemetry client against the testbed's out-of-process service (kxSrv.exe), which the tests
# register in the prefix themselves. They change the per-user plug-in values and the service's
# registration, so they hold both locks.
kx_test(kx_tests_telemetry foundation/telemetry LIBS kx_telemetry shlwapi rpcrt4
        RESOURCE_LOCK registry telemetry_server DEPENDS kxSrv)
