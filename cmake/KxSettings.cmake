# Values that belong to a deployment. Each is a cache variable with a default; all of them are
# generated into one header, kxsso/settings.h. Modules that share stored data must be built with
# the same data-protection values.

set(KX_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

set(KX_INSTALLER_UPGRADE_CODE "3E1C9A5B7D2F4E6A8B0C1D2E3F4A5B6C" CACHE STRING
    "The suite's installer upgrade code, 32 hexadecimal digits in the installer's packed form")
set(KX_MUTEX_WAIT_MS 5000 CACHE STRING "How long a named cross-process mutex is waited for, in ms")

configure_file("${CMAKE_CURRENT_LIST_DIR}/settings.h.in" "${KX_GENERATED_DIR}/kxsso/settings.h" @ONLY)
