// The XML client's request and reply dumps, for a host program whose "TRACE_ENABLE_<NAME>" is set:
// "<application data>\Tavro\XML\req.xml" and "resp.xml", overwritten by each request, with
// passwords, tickets and tokens masked. A dump that cannot be written is skipped. Any thread.
#pragma once

#include <string>

namespace kx::siteapi {

// The value name for the host program's file name: "TRACE_ENABLE_" and the part before its first
// dot, in upper case ("kx.plugin.host.exe" gives "TRACE_ENABLE_KX").
std::wstring XmlDumpValueName(const std::wstring& strProgramFileName);

// Writes the masked text in the system code page.
void WriteXmlDump(const wchar_t* lpszFileName, const std::wstring& strText);

}  // namespace kx::siteapi
