// Quitting: at once with no pending write; later, after the write has finished, when one is
// pending (from the Quit item or from closing the last window); a second request while waiting
// changes nothing; the reply waits for an open alert, unless the quit is a signal's; the editors' direct writes show in the status
// line and a quit waits for the last of them; an edit typed in a field and not yet written is
// written before the program ends, and moving on from coordinates that cannot be written says why
// in the status line.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "../catalogue/NodeTesting.h"
#include "../location/WriteTestSupport.h"
#include "ShellTestSupport.h"
#include "app/MainWindow.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "filelist/OutputEngine.h"
#include "location/DataModel.h"
#include "location/DirectTagWriter.h"
#include "location/WriteEngine.h"
#include "toolkit/bricks/SmartTextField.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"

using namespace pellora;
using pellora::testing::ShellTest;

namespace {
class QuitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    path = ::testing::TempDir() + "/pellora-quit-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".txt";
    WriteEngine::Environment environment;
    // Writes the pairs slowly, piece by piece, so that a cut-off write leaves a partial file.
    environment.writeFile = [](const std::string& file, const std::vector<std::string>& pairs, std::string*) {
      std::ofstream out(file, std::ios::trunc);
      for (const auto& text : pairs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        out << text << '\n' << std::flush;
      }
      return true;
    };
    environment.readAgain = [](const std::shared_ptr<Node>&) {};
    engine = WriteEngine::make(environment);
    launch({}, AppDelegate::Services{engine, {}, {}});
  }
  void TearDown() override {
    ASSERT_TRUE(main->runUntil([&] { return !engine->hasPendingWrites(); }, 10));
    ShellTest::TearDown();
    std::remove(path.c_str());
  }

  void queueWrite() {
    engine->enqueueWrite(PendingWrite{path, pairs, Node::make("quit.txt", path, path), {}});
  }
  std::string fileText() const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exited() const { return backend->exits > 0; }

  static inline int counter = 0;
  std::string path;
  const std::vector<std::string> pairs{"GPSLatitude", "48.8566", "GPSLongitude", "2.3522", "City", "Paris"};
  const std::string whole = "GPSLatitude\n48.8566\nGPSLongitude\n2.3522\nCity\nParis\n";
  std::shared_ptr<WriteEngine> engine;
};
}  // namespace

// From the moment a quit is granted, now or once the writes are done, the program is quitting: it
// says so once (a later start then becomes the program) and takes no hand-over.
TEST_F(QuitTest, WithNoPendingWriteQuitsAtOnce) {
  EXPECT_TRUE(platform::Application::shared().openFilesOfLaterStart({}));
  int quitBegan = 0;
  platform::Application::shared().whenQuitBegins([&] { ++quitBegan; });
  platform::Application::shared().terminate();
  EXPECT_EQ(quitBegan, 1);
  EXPECT_EQ(backend->exits, 1);
  EXPECT_EQ(delegate->log.back(), "willTerminate");
  EXPECT_FALSE(platform::Application::shared().openFilesOfLaterStart({})) << "a later start runs on its own";
}

TEST_F(QuitTest, APendingWriteFinishesWholeBeforeTheProgramEnds_AndASecondRequestChangesNothing) {
  queueWrite();
  int quitBegan = 0;
  platform::Application::shared().whenQuitBegins([&] { ++quitBegan; });
  platform::Application::shared().terminate();
  EXPECT_TRUE(platform::Application::shared().isAwaitingTerminationReply());
  EXPECT_EQ(quitBegan, 1) << "the quit began as it waits for the writes";
  EXPECT_EQ(backend->exits, 0);
  EXPECT_FALSE(platform::Application::shared().openFilesOfLaterStart({"/photos"})) << "quitting takes no hand-over";
  platform::Application::shared().terminate();
  ASSERT_TRUE(main->runUntil([&] { return exited(); }, 10));
  EXPECT_EQ(fileText(), whole);
  main->drain();
  EXPECT_EQ(backend->exits, 1);
  EXPECT_EQ(quitBegan, 1);
  EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "willTerminate"), 1);
}

// The window stays, telling of the writes, until the program ends.
TEST_F(QuitTest, ClosingTheLastWindowWithAPendingWriteWaitsForIt) {
  queueWrite();
  platform::ActionRouter::shared().send("performClose:");
  EXPECT_TRUE(delegate->mainWindow->window().isVisible());
  EXPECT_EQ(backend->exits, 0);
  ASSERT_TRUE(main->runUntil([&] { return exited(); }, 10));
  EXPECT_EQ(fileText(), whole);
}

TEST_F(QuitTest, TheReplyWaitsWhileAnAlertIsOpen) {
  // The presenter's alert stays open until the write is done and the reply has had its chances.
  class BlockingPresenter : public platform::AlertPresenter {
   public:
    explicit BlockingPresenter(std::function<void()> whileOpen) : whileOpen_(std::move(whileOpen)) {}
    int runModal(const platform::AlertContent&) override {
      whileOpen_();
      return platform::Alert::firstButtonReturn;
    }

   private:
    std::function<void()> whileOpen_;
  };
  bool exitedWhileOpen = true;
  auto presenter = std::make_shared<BlockingPresenter>([&] {
    EXPECT_TRUE(main->runUntil([&] { return !engine->hasPendingWrites(); }, 10));
    main->runUntil([] { return false; }, 0.2);
    exitedWhileOpen = exited();
  });
  platform::Alert::installPresenter(presenter);
  queueWrite();
  platform::Application::shared().terminate();
  platform::MainQueue::async([] { platform::Alert().runModal(); });
  ASSERT_TRUE(main->runUntil([&] { return exited(); }, 10));
  EXPECT_FALSE(exitedWhileOpen);
}

// A signal's quit: the alert open when it comes closes, one due later is not shown, both are told
// in the log, and the program ends once the write is done.
TEST_F(QuitTest, AQuitNoOneAttendsClosesTheOpenAlertAndShowsNoMore) {
  // Its alert stays open until it is closed.
  class ClosablePresenter : public platform::AlertPresenter {
   public:
    explicit ClosablePresenter(platform::PumpedMainExecutor& main) : main_(main) {}
    int runModal(const platform::AlertContent&) override {
      ++shown;
      EXPECT_TRUE(main_.runUntil([&] { return closed; }, 10));
      return platform::Alert::firstButtonReturn + 1;
    }
    void closeAll() override { closed = true; }
    int shown = 0;
    bool closed = false;

   private:
    platform::PumpedMainExecutor& main_;
  };
  auto presenter = std::make_shared<ClosablePresenter>(*main);
  platform::Alert::installPresenter(presenter);
  queueWrite();
  auto alert = [](const std::string& text) {
    return [text] {
      platform::Alert alert;
      alert.messageText = text;
      alert.addButton("OK");
      alert.addButton("Other");
      EXPECT_EQ(alert.runModal(), platform::Alert::firstButtonReturn) << text;
    };
  };
  ::testing::internal::CaptureStderr();
  platform::MainQueue::async(alert("Open"));
  platform::MainQueue::async([] { platform::Application::shared().terminateUnattended(); });
  platform::MainQueue::async(alert("Due"));
  ASSERT_TRUE(main->runUntil([&] { return exited(); }, 10));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(presenter->shown, 1);
  EXPECT_TRUE(presenter->closed);
  EXPECT_EQ(fileText(), whole);
  EXPECT_NE(log.find("Alert: Open"), std::string::npos) << log;
  EXPECT_NE(log.find("Alert: Due"), std::string::npos) << log;
}

namespace {
// Records the files written; each write waits until the test lets one more through.
class GatedWriter {
 public:
  bool write(const std::string& path) {
    std::unique_lock guard(mutex_);
    changed_.wait(guard, [&] { return allowed_ > 0; });
    --allowed_;
    paths_.push_back(path);
    return true;
  }
  void allow(int count) {
    {
      std::lock_guard guard(mutex_);
      allowed_ += count;
    }
    changed_.notify_all();
  }
  std::vector<std::string> paths() {
    std::lock_guard guard(mutex_);
    return paths_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int allowed_ = 0;
  std::vector<std::string> paths_;
};
}  // namespace

TEST_F(QuitTest, DirectWritesCountInTheStatusLineAndQuitWaitsForTheLast) {
  GatedWriter writer;
  DirectTagWriter::installWriteFile(
      [&writer](const std::string& file, const std::vector<std::string>&, std::string*) { return writer.write(file); });
  const std::vector<std::string> paths{"/nonexistent-pellora-quit/a.jpg", "/nonexistent-pellora-quit/b.jpg",
                                       "/nonexistent-pellora-quit/c.jpg"};
  std::vector<std::shared_ptr<Node>> nodes;
  for (const std::string& file : paths) nodes.push_back(Node::make(file.substr(file.rfind('/') + 1), file, file));
  std::vector<std::string> steps;
  DirectTagWriter::writeEachFile(
      nodes, [](const std::string& file) { return std::vector<std::string>{"City", file}; },
      [&steps] { steps.push_back("file"); }, [&steps] { steps.push_back("last"); });

  // The first file is written; the second is being written while the window goes on.
  writer.allow(1);
  MainContentViewController& controller = *delegate->mainWindow->mainContentViewController;
  ASSERT_TRUE(main->runUntil([&] { return controller.composeStatusLine().rfind("Writing 2 of 3...", 0) == 0; }, 10))
      << controller.composeStatusLine();
  EXPECT_EQ(steps, std::vector<std::string>{"file"});

  platform::Application::shared().terminate();
  EXPECT_TRUE(platform::Application::shared().isAwaitingTerminationReply());
  main->drain();
  EXPECT_EQ(backend->exits, 0);
  writer.allow(2);
  ASSERT_TRUE(main->runUntil([&] { return exited(); }, 10));
  EXPECT_EQ(writer.paths(), paths);
  EXPECT_EQ(steps, (std::vector<std::string>{"file", "file", "file", "last"}));
  DirectTagWriter::installWriteFile({});
}

namespace {
// A file the store holds as read, at 1, 2 in Gent.
std::shared_ptr<Node> storedFile() {
  const std::string path = pellora::testing::missingFile("typed.jpg");
  auto& store = MetadataStorage::shared();
  store.storeString(path, MetadataSource::exifTool, "GPSLatitude#", "1");
  store.storeString(path, MetadataSource::exifTool, "GPSLongitude#", "2");
  store.storeString(path, MetadataSource::exifTool, "City", "Gent");
  store.storeBoolValue(path, MetadataSource::exifTool, "retrieved", true);
  return FileNode::make("typed.jpg", path, "typed.jpg");
}

// Selects the file once the item table has shown the first (empty) file list, which would take
// back a selection made before.
void selectOnceListed(AppDelegate& delegate, platform::PumpedMainExecutor& main, const std::shared_ptr<Node>& node) {
  ASSERT_TRUE(main.runUntil([&] { return delegate.outputEngine->flatFileList() && delegate.outputEngine->isIdle(); }, 10));
  main.drain();
  delegate.dataModel->selectedNodes->setValue({node});
}

// Types the text into the field as the user does: the field has the keyboard, the keys change it.
void typeInto(platform::Window& window, SmartTextField& field, const std::string& text) {
  ASSERT_TRUE(window.makeFirstResponder(&field));
  field.editingSessionBegan();
  field.userEditedText(text);
}
}  // namespace

// Quit while the City field holds "Lucca", never committed: the file gets it before the program ends.
TEST_F(QuitTest, QuitWritesTheEditTypedInAField) {
  pellora::testing::RecordingWriter writer;
  DirectTagWriter::installWriteFile([&writer](const std::string& file, const std::vector<std::string>& written,
                                              std::string* message) { return writer.write(file, written, message); });
  const auto node = storedFile();
  selectOnceListed(*delegate, *main, node);
  IPTCLocationComponent& city = *delegate->cityComponent;
  ASSERT_TRUE(main->runUntil([&] { return city.fakeComboBoxField->stringValue() == "Gent"; }, 10));
  typeInto(delegate->mainWindow->window(), *city.fakeComboBoxField, "Lucca");

  platform::Application::shared().terminate();
  ASSERT_TRUE(main->runUntil([&] { return exited(); }, 10));
  const auto calls = writer.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].path, node->absolutePath);
  EXPECT_EQ(calls[0].pairs, (std::vector<std::string>{"City", "Lucca"}));
  DirectTagWriter::installWriteFile({});
}

// Moving on from a latitude of 91: nothing is written and the status line says why, until the
// user types again.
TEST_F(QuitTest, TheStatusLineTellsWhyTypedCoordinatesWereNotWritten) {
  pellora::testing::RecordingWriter writer;
  DirectTagWriter::installWriteFile([&writer](const std::string& file, const std::vector<std::string>& written,
                                              std::string* message) { return writer.write(file, written, message); });
  selectOnceListed(*delegate, *main, storedFile());
  GPSCoordinateComponent& gps = *delegate->gpsCoordinateComponent;
  ASSERT_TRUE(main->runUntil([&] { return gps.latitudeField->stringValue() == "+1.000000"; }, 10));
  typeInto(delegate->mainWindow->window(), *gps.latitudeField, "91");
  delegate->dataModel->selectedNodes->setValue({storedFile()});
  MainContentViewController& controller = *delegate->mainWindow->mainContentViewController;
  const std::string said = "The typed coordinates were not written: The coordinates cannot be read, or lie outside";
  EXPECT_EQ(controller.composeStatusLine().rfind(said, 0), 0u) << controller.composeStatusLine();
  main->drain();
  EXPECT_TRUE(writer.calls().empty());
  ASSERT_TRUE(main->runUntil([&] { return gps.latitudeField->stringValue() == "+1.000000"; }, 10));
  typeInto(delegate->mainWindow->window(), *gps.latitudeField, "5");
  EXPECT_EQ(controller.composeStatusLine().find("not written"), std::string::npos) << controller.composeStatusLine();
  DirectTagWriter::installWriteFile({});
}
