# Fails when README.md does not hold the host example word for word in a C++ block.
#   cmake -DREADME=README.md -DEXAMPLE=examples/minimal_host/minimal_host.cpp -P readme_quote.cmake
file(READ "${README}" readme)
file(READ "${EXAMPLE}" example)
string(FIND "${readme}" "```cpp\n${example}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not quote ${EXAMPLE} as it stands")
endif()
