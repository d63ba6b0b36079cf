# Mutated inputs for every reader of outside data (tests/fuzz/engine/fuzz_engine.h). One program per
# library level, one CTest entry per target, so that the targets run side by side. An entry runs for
# KX_FUZZ_SECONDS (3 by default) and has no time limit of its own: its watchdog ends an input that
# hangs, and ctest's --timeout covers the rest. Targets that write the user's registry values, the
# feature-configuration file or the shared data-cache block take the registry lock, as the tests
# of those stores do.
file(GLOB kx_fuzz_engine_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/engine/*.cpp")
add_library(kx_fuzz_engine STATIC ${kx_fuzz_engine_sources})
target_link_libraries(kx_fuzz_engine PUBLIC kx_test_support)

# kx_fuzz_program(NAME DIR LIBS ... TARGETS ... [LOCKED ...]): the program of every .cpp under DIR and
# an entry kx_fuzz_<target> for each target (the test Fuzz.<target>); LOCKED targets hold the
# registry lock.
function(kx_fuzz_program name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;TARGETS;LOCKED;DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE kx_fuzz_engine ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KX_TEST_BIN_DIR}")
  add_dependencies(${name} kx_test_bin_dir ${ARG_DEPENDS})
  foreach(target IN LISTS ARG_TARGETS)
    string(TOLOWER "${target}" lower)
    set(test_name kx_fuzz_${lower})
    add_test(NAME ${test_name}
      COMMAND "${CMAKE_SOURCE_DIR}/testbed/run-gtest" $<TARGET_FILE:${name}> "--gtest_filter=Fuzz.${target}")
    set_tests_properties(${test_name} PROPERTIES LABELS fuzz
      ENVIRONMENT "KX_BUILD_DIR=Z:${CMAKE_BINARY_DIR};KX_SOURCE_DIR=Z:${CMAKE_SOURCE_DIR}")
    if(target IN_LIST ARG_LOCKED)
      set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK registry)
    endif()
  endforeach()
endfunction()

kx_fuzz_program(kx_fuzz_foundation fuzz/foundation LIBS kx_crypto
  TARGETS Base64 TextEncodings SiteUrls LightXml)
kx_fuzz_program(kx_fuzz_network fuzz/network LIBS kx_network
  TARGETS OAuthTokenReplies UrlHelpers BrowserPreferences BrowserRegistryFile StoredToken
  LOCKED StoredToken)
kx_fuzz_program(kx_fuzz_siteapi fuzz/siteapi LIBS kx_siteapi
  TARGETS XmlReplies UrlReplies FeatureConfigFile SharedDataCache
  LOCKED XmlReplies FeatureConfigFile SharedDataCache)
kx_fuzz_program(kx_fuzz_signin fuzz/signin LIBS kx_signin
  TARGETS SupportAndSiteTypeReplies LoginPageScript StoredTicket LoginUrls
  LOCKED LoginPageScript StoredTicket)
