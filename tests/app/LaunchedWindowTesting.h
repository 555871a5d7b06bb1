#pragma once
// The program launched under Qt with a temporary folder of fixture files, read by the real readers,
// its main window shown at 1400 wide: for tests of the window as a user gets it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppDelegate.h"
#include "catalogue/Node.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "platform/core/Resources.h"
#include "platform/core/UserDefaults.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainMenuLoader.h"
#include "platform/ui/TableView.h"
#include "readers/DataCoordinator.h"
#include "views/tables/PreviewTableViewController.h"

namespace pellora::testing {
namespace fs = std::filesystem;

inline constexpr const char* fixtures[] = {"location_complete.jpg", "location_divergent_city.jpg", "padded_make.jpg",
                                           "media/photo.jpg"};

// Waits for the condition while the program runs; a cap only for a hang, long enough for the reads
// of a few hundred files on a machine loaded many times over.
inline bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 240000); }

inline platform::View* findIdentified(platform::View& view, const std::string& identifier) {
  if (view.identifier() == identifier) return &view;
  for (const auto& child : view.subviews()) {
    if (platform::View* found = findIdentified(*child, identifier)) return found;
  }
  return nullptr;
}

inline bool contains(const platform::View& ancestor, const platform::View* view) {
  for (; view != nullptr; view = view->superview()) {
    if (view == &ancestor) return true;
  }
  return false;
}

inline platform::Rect inWindow(const platform::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

class LaunchedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellora-window-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    for (const char* name : fixtures) {
      fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / name, folder / fs::path(name).filename());
    }
    addFiles();
    // Only this test's folder: the sources of an earlier test in this process are forgotten.
    platform::UserDefaults::standard().remove(SourceListData::storageKey);
    platform::Application& application = platform::Application::shared();
    application.setMainMenu(platform::MainMenuLoader::loadFile(platform::resourcesDirectory() / "MainMenu.json", "Pellora",
                                                               platform::ActionRouter::shared()));
    delegate = std::make_unique<AppDelegate>();
    application.setDelegate(delegate.get());
    application.finishLaunching({folder.string()});
    QCoreApplication::processEvents();
    host = platform::WindowHost::of(delegate->mainWindow->window());
    ASSERT_NE(host, nullptr);
    resize(900);
    content = delegate->mainWindow->mainContentViewController;
    model = delegate->dataModel;
  }
  void TearDown() override {
    if (host != nullptr) host->hide();
    content.reset();
    delegate.reset();
    platform::Application::shared().reset();
    QCoreApplication::processEvents();
    DataCoordinator::shared().queue().waitUntilAllOperationsAreFinished();
    fs::remove_all(folder);
  }

  // More files for the program to find in the folder at launch.
  virtual void addFiles() {}

  // The window's content, 1400 wide, as the desktop would size it.
  void resize(int height) {
    const int bars = host->height() - static_cast<int>(delegate->mainWindow->window().contentSize().height);
    host->resize(1400, height + bars);
    layout();
    ASSERT_EQ(delegate->mainWindow->window().contentSize().height, height);
  }

  void layout() {
    QCoreApplication::processEvents();
    delegate->mainWindow->window().layoutIfNeeded();
  }

  // Selects the table's rows that show these files, as a click would.
  void selectFiles(const std::vector<std::string>& names) {
    platform::TableView* table = content->previewTableView();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(eventually([&] { return table->numberOfRows() == static_cast<int>(std::size(fixtures)); }))
        << table->numberOfRows();
    const auto& nodes = content->previewTableViewController->previewTableViewDataSource->nodes();
    std::set<int> rows;
    for (int row = 0; row < static_cast<int>(nodes.size()); ++row) {
      for (const auto& name : names) {
        if (nodes[static_cast<std::size_t>(row)]->name == name) rows.insert(row);
      }
    }
    ASSERT_EQ(rows.size(), names.size());
    table->selectRowIndexes(rows, false);
    ASSERT_EQ(model->selectedNodes->value().size(), names.size());
  }

  void keep(const std::string& name) {
    layout();
    const fs::path path = fs::temp_directory_path() / ("pellora-window-" + name + "-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform::writePng(delegate->mainWindow->window(), path));
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      fs::remove(path);
    }
  }

  fs::path folder;
  std::unique_ptr<AppDelegate> delegate;
  platform::WindowHost* host = nullptr;
  std::shared_ptr<MainContentViewController> content;
  std::shared_ptr<DataModel> model;
};

}  // namespace pellora::testing
