# JsonCpp from the pinned Debian source tarball that ./dev fetched and checked.
set(KX_JSONCPP_DIR "${KX_DEPS_DIR}/jsoncpp-1.9.5")
if(NOT EXISTS "${KX_JSONCPP_DIR}/src/lib_json/json_value.cpp")
  message(FATAL_ERROR "JsonCpp sources are missing in ${KX_JSONCPP_DIR}. Run './dev deps' to fetch them.")
endif()
add_library(kx_jsoncpp STATIC
  "${KX_JSONCPP_DIR}/src/lib_json/json_reader.cpp"
  "${KX_JSONCPP_DIR}/src/lib_json/json_value.cpp"
  "${KX_JSONCPP_DIR}/src/lib_json/json_writer.cpp")
target_include_directories(kx_jsoncpp SYSTEM PUBLIC "${KX_JSONCPP_DIR}/include")
target_compile_definitions(kx_jsoncpp PUBLIC JSON_USE_EXCEPTION=1)
