// The open panel through its recording double.
#include <gtest/gtest.h>

#include "platform/ui/RecordingOpenPanelPresenter.h"

using namespace pellora::platform;

// The presenter is installed through a static call, so it is not tied to this panel. The test puts
// nullptr back at the end, and with no presenter installed runModal answers cancel.
TEST(OpenPanel, HandsBackFilesAndFoldersChosenTogetherInThePanelsOrder) {
  auto recorder = std::make_shared<RecordingOpenPanelPresenter>();
  OpenPanel::installPresenter(recorder);
  OpenPanel panel;
  panel.setCanChooseFiles(true);
  panel.setCanChooseDirectories(true);
  panel.setAllowsMultipleSelection(true);
  panel.setPrompt("Add");

  // The answer is left unsorted and mixes a folder with files, so urls must keep exactly this
  // order rather than sort or split them.
  recorder->setAnswer(std::vector<std::string>{"/photos/b.jpg", "/photos/trip", "/photos/a.heic"});
  ASSERT_EQ(panel.runModal(), ModalResponse::ok);
  ASSERT_EQ(panel.urls().size(), 3u);
  EXPECT_EQ(panel.urls()[0].path(), "/photos/b.jpg");
  EXPECT_EQ(panel.urls()[1].path(), "/photos/trip");
  EXPECT_EQ(panel.urls()[2].path(), "/photos/a.heic");
  ASSERT_EQ(recorder->shown().size(), 1u);
  EXPECT_EQ(recorder->shown()[0], (OpenPanelOptions{true, true, true, "Add"}));

  // A cancelled panel chooses nothing, also after an earlier choice.
  recorder->setAnswer(std::nullopt);
  // The three urls from the earlier ok are cleared, not kept.
  EXPECT_EQ(panel.runModal(), ModalResponse::cancel);
  EXPECT_TRUE(panel.urls().empty());

  OpenPanel::installPresenter(nullptr);
  EXPECT_EQ(panel.runModal(), ModalResponse::cancel);
}
