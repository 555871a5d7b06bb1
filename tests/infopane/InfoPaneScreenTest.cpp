// The info pane as a user sees it, painted offscreen in light and dark: the IPTC category with its
// XMP rows and one divergent copy, a file still being read, and several files selected.
// Set PELLORA_KEEP_SNAPSHOTS to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "InfoPaneTesting.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"

namespace pellora {
namespace {

std::filesystem::path picture(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
}

void keepOrRemove(const std::filesystem::path& path) {
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") == nullptr) std::filesystem::remove(path);
}

class InfoPaneScreenTest : public testing::InfoPaneTestBase {
 protected:
  void TearDown() override {
    platform::Appearance::setDark(false);
    InfoPaneTestBase::TearDown();
  }
  void snapshot(const std::string& name) {
    for (const bool dark : {false, true}) {
      platform::Appearance::setDark(dark);
      darkMode.switchTo(dark);
      window->layoutIfNeeded();
      const auto path = picture("infopane-" + name + (dark ? "-dark" : "-light"));
      EXPECT_TRUE(platform::writePng(*window, path)) << path;
      keepOrRemove(path);
    }
  }
};

TEST_F(InfoPaneScreenTest, IPTCWithXMPRowsAndADivergentCopy) {
  const auto photo = file({{"City", "Paris"},
                           {"Country", "France"},
                           {"Province-State", "Île-de-France"},
                           {"Sub-location", "Louvre"},
                           {"XMPPresent", "1"},
                           {"XMPCity", "Parigi"},
                           {"CityDivergent", "1"},
                           {"XMPCountry", "France"},
                           {"XMPState", "Île-de-France"},
                           {"XMPLocation", "<misc>"}});
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({photo});
  pane->tableView->selectRowIndexes({1}, false);
  snapshot("iptc");
}

TEST_F(InfoPaneScreenTest, AFileStillBeingRead) {
  ::pellora::testing::QueueHold hold;
  const auto late = unreadFile();
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({late});
  snapshot("waiting");
}

TEST_F(InfoPaneScreenTest, SeveralFilesSelected) {
  const auto one = file({{"City", "Paris"}, {"Country", "France"}, {"Sub-location", "Louvre"}, {"XMPPresent", "1"}});
  const auto two = file({{"City", "Paris"}, {"Country", "Italy"}, {"XMPCity", "Paris"}});
  const auto three = file({{"City", "Paris"}, {"Country", "Spain"}, {"Province-State", "Madrid"}});
  const auto four = file({{"City", "Paris"}, {"Country", "Japan"}});
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({one, two, three, four});
  snapshot("several");
}

}  // namespace
}  // namespace pellora
