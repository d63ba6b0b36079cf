# Values that belong to a deployment. Each is a cache variable with a default; all of them are
# generated into one header, kxsso/settings.h. Modules that share stored data must be built with
# the same data-protection values.

set(KX_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

set(KX_INSTALLER_UPGRADE_CODE "3E1C9A5B7D2F4E6A8B0C1D2E3F4A5B6C" CACHE STRING
    "The suite's installer upgrade code, 32 hexadecimal digits in the installer's packed form")
set(KX_MUTEX_WAIT_MS 5000 CACHE STRING "How long a named cross-process mutex is waited for, in ms")

# --- Data protection of stored secrets ---------------------------------------------------------
# Tickets, logins and OAuth credentials are protected for the current user with these values. Every
# module of the suite that reads or writes the same stored data must be built with the same values:
# data protected under one choice cannot be read under another.
set(KX_PROTECT_DESCRIPTION "kxSSOPlugins" CACHE STRING
    "Description given to the data-protection service and checked when unprotecting; exactly 12 bytes. \
Must match in every module that shares stored data.")
set(KX_PROTECT_SALT_PREFIX "kxPS" CACHE STRING
    "First part of the per-user entropy salt; exactly 4 bytes. Must match in every module that shares stored data.")
set(KX_PROTECT_SALT_SEPARATOR "#" CACHE STRING
    "Character between the salt prefix and the user's identity; exactly 1 byte. \
Must match in every module that shares stored data.")
set(KX_PROTECT_ENTROPY_MASK "0x5A" CACHE STRING
    "Byte (0 to 255, decimal or 0x hexadecimal) XORed into every entropy byte. \
Must match in every module that shares stored data.")

# Texts reach the header as hexadecimal escapes, so that any byte value is safe in a C literal.
function(kx_fixed_text_setting variable length)
  string(LENGTH "${${variable}}" actual)
  if(NOT actual EQUAL length)
    message(FATAL_ERROR "${variable} must be exactly ${length} bytes; \"${${variable}}\" has ${actual}")
  endif()
  string(HEX "${${variable}}" hex)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  set(${variable}_ESCAPED "${escaped}" PARENT_SCOPE)
endfunction()
kx_fixed_text_setting(KX_PROTECT_DESCRIPTION 12)
kx_fixed_text_setting(KX_PROTECT_SALT_PREFIX 4)
kx_fixed_text_setting(KX_PROTECT_SALT_SEPARATOR 1)
math(EXPR KX_PROTECT_ENTROPY_MASK_VALUE "${KX_PROTECT_ENTROPY_MASK}" OUTPUT_FORMAT HEXADECIMAL)
if(KX_PROTECT_ENTROPY_MASK_VALUE LESS 0 OR KX_PROTECT_ENTROPY_MASK_VALUE GREATER 255)
  message(FATAL_ERROR "KX_PROTECT_ENTROPY_MASK must lie between 0 and 255; it is ${KX_PROTECT_ENTROPY_MASK}")
endif()

# The feature-configuration file that the suite's plug-in modules share is protected with this
# entropy text. The module keeps it masked; every module that reads or writes the file must be built
# with the same text.
set(KX_FEATURE_CONFIG_ENTROPY "FeatureConfig@Tavro.Plugins#Shared.v1" CACHE STRING
    "Entropy text of the shared feature-configuration file; 1 to 37 bytes. \
Must match in every module that shares the file.")
string(LENGTH "${KX_FEATURE_CONFIG_ENTROPY}" kx_feature_config_entropy_length)
if(kx_feature_config_entropy_length LESS 1 OR kx_feature_config_entropy_length GREATER 37)
  message(FATAL_ERROR "KX_FEATURE_CONFIG_ENTROPY must have 1 to 37 bytes; it has ${kx_feature_config_entropy_length}")
endif()
string(HEX "${KX_FEATURE_CONFIG_ENTROPY}" kx_hex)
string(REGEX REPLACE "(..)" "\\\\x\\1" KX_FEATURE_CONFIG_ENTROPY_ESCAPED "${kx_hex}")

# The shared-memory cache of the suite's plug-in modules is protected with this entropy text, kept
# masked like the one above; every module that shares the cache must be built with the same text.
set(KX_DATA_CACHE_ENTROPY "DataCache@Tavro.Plugins#Shared.v1" CACHE STRING
    "Entropy text of the shared-memory cache of the plug-in modules; 1 to 37 bytes. \
Must match in every module that shares the cache.")
string(LENGTH "${KX_DATA_CACHE_ENTROPY}" kx_data_cache_entropy_length)
if(kx_data_cache_entropy_length LESS 1 OR kx_data_cache_entropy_length GREATER 37)
  message(FATAL_ERROR "KX_DATA_CACHE_ENTROPY must have 1 to 37 bytes; it has ${kx_data_cache_entropy_length}")
endif()
string(HEX "${KX_DATA_CACHE_ENTROPY}" kx_hex)
string(REGEX REPLACE "(..)" "\\\\x\\1" KX_DATA_CACHE_ENTROPY_ESCAPED "${kx_hex}")

# Sign-in: the OAuth client id that the login pages and the OAuth requests name, the host that
# serves the identity-provider login page, and further hosts (host or host:port, separated by ";")
# trusted to serve a final login page besides the host that the login URL was built for.
set(KX_OAUTH_CLIENT_ID "3fb1c9e4-27a0-4d6e-91f3-0a8c5b7e2d46" CACHE STRING
    "OAuth client id of the module: a lower-case GUID text")
set(KX_IDP_LOGIN_HOST "idp.tavro.example" CACHE STRING
    "Host (and port) that serves the identity-provider login page /thirdparty/login")
set(KX_TRUSTED_LOGIN_HOSTS "" CACHE STRING
    "Further hosts trusted to serve a final login page, separated by semicolons; none by default")

# The site clients: the host of the site's service-schema namespace in every XML envelope, and the
# global lookup service that answers session lookups by meeting key (https://HOST/lks/LKSService).
set(KX_SCHEMA_HOST "www.tavro.example" CACHE STRING
    "Host of the service-schema namespace that the XML envelopes declare (http://HOST/schemas/...)")
set(KX_LOOKUP_HOST "lookup.tavro.example" CACHE STRING
    "Host (and port) of the global session lookup service")

configure_file("${CMAKE_CURRENT_LIST_DIR}/settings.h.in" "${KX_GENERATED_DIR}/kxsso/settings.h" @ONLY)
