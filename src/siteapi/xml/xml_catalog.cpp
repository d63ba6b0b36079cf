#include "siteapi/xml/xml_catalog.h"

#include <windows.h>

#include <initializer_list>

namespace kx::siteapi {

namespace {

template <class Row>
const Row* FindIn(std::initializer_list<std::span<const Row>> tables, int nType) {
  for (const std::span<const Row>& table : tables) {
    for (const Row& row : table) {
      if (row.nType == nType) return &row;
    }
  }
  return nullptr;
}

}  // namespace

const CBodyRow* FindBody(int nType) { return FindIn({UserBodies(), MeetingBodies()}, nType); }

const CParserRow* FindParser(int nType) { return FindIn({UserParsers(), MeetingParsers()}, nType); }

}  // namespace kx::siteapi
