// The update facade and our updater: the registered settings and a user's own choice, the menu
// item, the empty feed parameters, the session-ending flag, and what a check finds and says.
#include <algorithm>

#include "ShellTestSupport.h"
#include "app/SoftwareUpdateHuskFacade.h"

using namespace pellora;
using platform::SoftwareUpdater;
using Finding = SoftwareUpdater::Finding;
using pellora::testing::ShellTest;

namespace {
class SoftwareUpdaterTest : public ShellTest {};

// Answers each read with the items or the error it was given.
class FixedFeedReader : public platform::UpdateFeedReader {
 public:
  std::optional<std::vector<platform::UpdateFeedItem>> items;
  std::string error;
  std::vector<std::string> urls;
  void read(const std::string& url, const std::vector<std::pair<std::string, std::string>>&, Done done) override {
    urls.push_back(url);
    // done is called before read returns, so each checkForUpdates call below has its finding in
    // hand when it returns, and the findings can be counted without waiting.
    done(items, error);
  }
};
}  // namespace

TEST_F(SoftwareUpdaterTest, RegistersItsSettingsWithoutOverwritingTheUsers) {
  platform::UserDefaults& defaults = platform::UserDefaults::standard();
  defaults.set(SoftwareUpdater::automaticallyChecksKey, false);
  launch();
  // 86400 seconds is the one-day interval that launch registers.
  EXPECT_EQ(defaults.object(SoftwareUpdater::checkIntervalKey)->asDouble(), 86400.0);
  EXPECT_FALSE(defaults.boolValue(SoftwareUpdater::automaticallyChecksKey));
  defaults.remove(SoftwareUpdater::automaticallyChecksKey);
  EXPECT_TRUE(defaults.boolValue(SoftwareUpdater::automaticallyChecksKey));

  SoftwareUpdateHuskFacade& facade = *delegate->softwareUpdateFacade;
  EXPECT_EQ(SoftwareUpdater::shared()->delegate(), &facade);
  EXPECT_TRUE(facade.feedParametersForUpdater(*SoftwareUpdater::shared()).empty());
  EXPECT_FALSE(*facade.aboutToRelaunch);
  // A power-off notice from the workspace is what turns the facade's flag from false to true.
  platform::Workspace::shared().postWillPowerOff();
  EXPECT_TRUE(*facade.aboutToRelaunch);
}

TEST_F(SoftwareUpdaterTest, ComparesVersionsPartByPart) {
  const std::vector<std::tuple<std::string, std::string, int>> table{
      {"1.2", "1.10", -1}, {"1.2.0", "1.2", 0}, {"2.0", "1.9.9", 1}, {"0.1", "0.1", 0}, {"1.2-beta", "1.2", 1}, {"1.a", "1.b", -1}};
  for (const auto& [a, b, order] : table) EXPECT_EQ(SoftwareUpdater::compareVersions(a, b), order) << a << " " << b;
}

TEST_F(SoftwareUpdaterTest, ACheckSaysWhetherANewerVersionIsOut) {
  auto reader = std::make_shared<FixedFeedReader>();
  SoftwareUpdater::installFeedReader(reader);
  SoftwareUpdater::setApplicationVersion("0.1");
  SoftwareUpdater& updater = *SoftwareUpdater::shared();
  std::vector<Finding> findings;
  updater.onFinding = [&](const Finding& finding) { findings.push_back(finding); };

  // The 0.1 item equals the application version and is passed over; 0.3 is newer, so the first
  // finding is newer with version 0.3.
  reader->items = std::vector<platform::UpdateFeedItem>{{"0.1", "Pellora 0.1", ""}, {"0.3", "Pellora 0.3", "https://x"}};
  updater.checkForUpdates();
  reader->items = std::vector<platform::UpdateFeedItem>{{"0.1", "Pellora 0.1", ""}};
  updater.checkForUpdates();
  // With no items and an error, the check fails and the alert carries the error text unchanged.
  reader->items.reset();
  reader->error = "The update feed could not be read: connection refused";
  updater.checkForUpdates();
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].kind, Finding::Kind::newer);
  EXPECT_EQ(findings[0].version, "0.3");
  EXPECT_EQ(findings[1].kind, Finding::Kind::upToDate);
  EXPECT_EQ(findings[2].kind, Finding::Kind::failed);
  ASSERT_EQ(alerts->shown().size(), 3u);
  EXPECT_NE(alerts->shown()[0].informativeText.find("0.3"), std::string::npos);
  EXPECT_EQ(alerts->shown()[2].informativeText, reader->error);

  // Automatic checks run once a day and speak only of a newer version.
  platform::UserDefaults::standard().set(SoftwareUpdater::checkIntervalKey, 86400.0);
  platform::UserDefaults::standard().set(SoftwareUpdater::automaticallyChecksKey, true);
  platform::UserDefaults::standard().set(SoftwareUpdater::lastCheckTimeKey, 1000.0);
  // 2000 is only 1000 seconds after the last check, short of the 86400 interval, so nothing runs.
  updater.checkInBackgroundIfDue(2000.0);
  EXPECT_EQ(findings.size(), 3u);
  // At exactly one interval the check is due; it fails against the reader's error but shows no
  // alert.
  updater.checkInBackgroundIfDue(1000.0 + 86400.0);
  EXPECT_EQ(findings.size(), 4u);
  EXPECT_EQ(alerts->shown().size(), 3u);
  // The shared updater outlives this test, so the callback holding the local findings is cleared.
  updater.onFinding = {};
}

TEST_F(SoftwareUpdaterTest, NoAddressNoUpdater) {
  // An empty feed address leaves no shared updater at all.
  platform::UserDefaults::standard().set(SoftwareUpdater::feedURLKey, "");
  EXPECT_EQ(SoftwareUpdater::shared(), nullptr);
}
