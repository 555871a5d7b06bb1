// Opening addresses through the desktop: only http, https and mailto addresses are handed on.
#include <gtest/gtest.h>

#include "platform/ui/Workspace.h"

using pellora::platform::Workspace;

// The table pairs each address with whether openURL accepts it. Every accepted address must reach
// the recording backend in table order, and no rejected one may reach it, so `expected` is built
// from the accepted rows only.
TEST(WorkspaceTest, OpensOnlyWebAndMailAddresses) {
  const std::vector<std::pair<std::string, bool>> table{
      {"https://pellora.example.org/contact", true}, {"http://example.org", true}, {"HTTPS://EXAMPLE.ORG/a?b=c", true},
      {"mailto:someone@example.org", true},          {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"https://", false},                           {"https:///path", false},      {"mailto:", false},
      {"https://example.org/a b", false},            {"", false},                   {"-n https://example.org", false},
      {"example.org", false},                        {"https://example.org/\n", false}};
  // The recording backend is installed before any call, so every openURL and beep below goes to it
  // and nothing opens on the desktop. The test installs nullptr at its end so the backend does not
  // outlive it.
  auto desktop = std::make_shared<pellora::platform::RecordingWorkspaceBackend>();
  Workspace::installBackend(desktop);
  std::vector<std::string> expected;
  for (const auto& [text, opens] : table) {
    EXPECT_EQ(Workspace::shared().openURL(text), opens) << text;
    if (opens) expected.push_back(text);
  }
  EXPECT_EQ(desktop->opened, expected);
  // beep goes through the same backend, which counts it: one call, one beep.
  Workspace::shared().beep();
  EXPECT_EQ(desktop->beeps, 1);
  Workspace::installBackend(nullptr);
}
