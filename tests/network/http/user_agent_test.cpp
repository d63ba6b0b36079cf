// The version text of both user agents comes from kxQL3Res.dll beside the module, read anew on
// every call; the agents are built once per process, from what that read gave, and carry a fixed
// version when the module is missing.
#include "network/http/user_agent.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../../testbed/ql3res/version_text.h"
#include "http_test_support.h"
#include "platform/module.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr wchar_t kFixedVersion[] = L"41.6.1";

// The two agents of a new process (see the child's header); empty when it did not report.
std::wstring AgentsOfANewProcess() {
  const CTempDir dir;
  const std::wstring output = dir.File(L"agents.txt");
  const std::wstring child = platform::ModuleFolder(nullptr) + L"kx_user_agent_child.exe";
  std::wstring commandLine = L"\"" + child + L"\" \"" + output + L"\"";
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(child.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    ADD_FAILURE() << "the child did not start: " << ::GetLastError();
    return {};
  }
  const platform::CHandle thread(info.hThread);
  const platform::CHandle process(info.hProcess);
  constexpr DWORD kMinute = 60000;
  EXPECT_EQ(::WaitForSingleObject(process.Get(), kMinute), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(::GetExitCodeProcess(process.Get(), &code));
  EXPECT_EQ(code, 0u);
  const std::string bytes = ReadFileBytes(output);
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return text;
}

std::wstring Agents(const std::wstring& version) {
  return L"Tavro KX Application Http Agent - Win/" + version + L"\nTavro Quenlink Http Agent - Win/" +
         version + L"\n";
}

class UserAgentTest : public testing::Test {
 protected:
  void TearDown() override { SetVersionModulePresent(true); }
};

TEST_F(UserAgentTest, WithoutTheVersionModuleTheAgentsCarryAFixedVersion) {
  SetVersionModulePresent(false);
  EXPECT_STREQ(GetAgentVersionText().GetString(), L"");
  EXPECT_EQ(AgentsOfANewProcess(), Agents(kFixedVersion));

  // The same process and the same call see the module once it is back.
  SetVersionModulePresent(true);
  EXPECT_STREQ(GetAgentVersionText().GetString(), KX_QL3RES_VERSION_TEXT);
  EXPECT_EQ(AgentsOfANewProcess(), Agents(KX_QL3RES_VERSION_TEXT));
}

}  // namespace
}  // namespace kx::test
