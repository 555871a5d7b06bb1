// The open panel that takes files and folders together, as the add button asks for it: Qt's own
// dialog, driven by real clicks on its list and its buttons. One click on a file or a folder lets
// "Add" take it; several are taken in one go; the title and the filter say that files and folders
// are taken. Set PELLORA_KEEP_SNAPSHOTS to keep its pictures (light and dark; paths printed).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PictureProbe.h"
#include "platform/qt/QtOpenPanelPresenter.h"
#include "platform/ui/Appearance.h"

namespace fs = std::filesystem;
using namespace pellora::platform;

namespace {

const OpenPanelOptions addSourceOptions{true, true, true, "Add"};

// A folder with two pictures, a sound and two folders, one holding a picture of its own. The
// dialog's own settings (the folders it visited) go beside it, not into the user's.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "pellora-open-panel-XXXXXX").string();
    work = ::mkdtemp(pattern.data());
    root = work / "files";
    fs::create_directory(root);
    for (const char* name : {"Holiday", "Work"}) fs::create_directory(root / name);
    for (const char* name : {"a.jpg", "b.png", "c.wav", "Holiday/inside.jpg"}) std::ofstream(root / name) << "x";
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, QString::fromStdString((work / "settings").string()));
    }
  }
  ~Folder() { fs::remove_all(work); }
  std::string path(const char* name) const { return (root / name).string(); }
  fs::path work;
  fs::path root;
};

struct Panel {
  explicit Panel(const fs::path& folder, QFileDialog* shown = nullptr)
      : owned(shown == nullptr ? makeOpenDialog(addSourceOptions) : nullptr), dialog(shown != nullptr ? shown : owned.get()) {
    dialog->setDirectory(QString::fromStdString(folder.string()));
    if (shown == nullptr) dialog->show();
    // The view shown (list or details); both share one selection.
    list = dialog->findChild<QAbstractItemView*>("listView");
    if (list == nullptr || !list->isVisible()) list = dialog->findChild<QAbstractItemView*>("treeView");
    EXPECT_TRUE(list != nullptr && list->isVisible());
    add = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
    waitForListing(folder);
  }
  // The listing of a folder arrives from a thread of the file-system model.
  void waitForListing(const fs::path& folder) {
    const auto expected = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return dialog->directory().absolutePath().toStdString() == folder.string() && list->model()->rowCount(list->rootIndex()) == expected;
    }, 20000)) << folder;
  }
  QModelIndex item(const std::string& name) const {
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
      const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
      if (index.data().toString().toStdString() == name) return index;
    }
    ADD_FAILURE() << name << " is not listed";
    return {};
  }
  void click(const std::string& name, Qt::KeyboardModifiers modifiers = {}) {
    const QModelIndex index = item(name);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
  }
  void doubleClick(const std::string& name) {
    const QPoint at = list->visualRect(item(name)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  std::vector<std::string> chosen() const {
    std::vector<std::string> paths;
    for (const QString& path : dialog->selectedFiles()) paths.push_back(path.toStdString());
    return paths;
  }

  std::unique_ptr<QFileDialog> owned;
  QFileDialog* dialog;
  QAbstractItemView* list = nullptr;
  QPushButton* add = nullptr;
};

}  // namespace

TEST(OpenPanelDialog, OneClickOnAFileOrAFolderLetsAddTakeItAndSeveralAreTakenTogether) {
  Folder folder;
  struct Case {
    const char* what;
    std::vector<const char*> clicks;  // the first plain, the others with Ctrl
    std::vector<const char*> taken;
  };
  const Case cases[] = {
      {"a file", {"a.jpg"}, {"a.jpg"}},
      {"a folder", {"Holiday"}, {"Holiday"}},
      {"files", {"a.jpg", "c.wav"}, {"a.jpg", "c.wav"}},
      {"a file and a folder", {"b.png", "Work"}, {"b.png", "Work"}},
      {"a folder and a file", {"Work", "a.jpg"}, {"Work", "a.jpg"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Panel panel(folder.root);
    for (std::size_t i = 0; i < test.clicks.size(); ++i) {
      panel.click(test.clicks[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
      EXPECT_TRUE(panel.add->isEnabled()) << "after a click on " << test.clicks[i];
    }
    EXPECT_EQ(panel.add->text(), "Add");
    QTest::mouseClick(panel.add, Qt::LeftButton);
    EXPECT_EQ(panel.dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(panel.dialog->isVisible());
    std::vector<std::string> expected;
    for (const char* name : test.taken) expected.push_back(folder.path(name));
    EXPECT_EQ(panel.chosen(), expected);
  }
}

TEST(OpenPanelDialog, ADoubleClickOpensAFolderWhoseFilesAndItselfCanBeAdded) {
  Folder folder;
  Panel panel(folder.root);
  panel.doubleClick("Holiday");
  panel.waitForListing(folder.root / "Holiday");
  ASSERT_TRUE(panel.dialog->isVisible());
  // Nothing chosen in it: the folder shown is what Add takes.
  EXPECT_TRUE(panel.add->isEnabled());
  EXPECT_EQ(panel.chosen(), std::vector<std::string>{folder.path("Holiday")});
  panel.click("inside.jpg");
  EXPECT_TRUE(panel.add->isEnabled());
  // A double click on a file takes it.
  panel.doubleClick("inside.jpg");
  EXPECT_EQ(panel.dialog->result(), QDialog::Accepted);
  EXPECT_EQ(panel.chosen(), std::vector<std::string>{folder.path("Holiday/inside.jpg")});
}

TEST(OpenPanelDialog, ATypedNameIsTakenWhenItExistsAndGreysAddOutWhileItDoesNot) {
  Folder folder;
  Panel panel(folder.root);
  auto* name = panel.dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setFocus();
  QTest::keyClicks(name, "b.pn");
  EXPECT_FALSE(panel.add->isEnabled());
  QTest::keyClicks(name, "g");
  EXPECT_TRUE(panel.add->isEnabled());
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(panel.dialog->result(), QDialog::Accepted);
  EXPECT_EQ(panel.chosen(), std::vector<std::string>{folder.path("b.png")});
}

TEST(OpenPanelDialog, ItsTitleAndFilterSayThatFilesAndFoldersAreTakenLightAndDark) {
  Folder folder;
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Appearance::setDark(dark);
    Panel panel(folder.root);
    panel.dialog->resize(760, 460);
    panel.click("a.jpg");
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.dialog->windowTitle(), "Choose Files and Folders");
    const auto* filter = panel.dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->currentText(), "Files and folders");
    EXPECT_EQ(panel.dialog->findChild<QLabel*>("fileTypeLabel")->text(), "Show:");
    EXPECT_EQ(panel.dialog->findChild<QLabel*>("fileNameLabel")->text(), "&Name:");

    const QImage image = panel.dialog->grab().toImage();
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      const auto path = fs::temp_directory_path() / (std::string("pellora-open-panel-") + (dark ? "dark" : "light") + ".png");
      image.save(QString::fromStdString(path.string()));
      std::printf("snapshot: %s\n", path.c_str());
    }
    // "Add" reads as a button that can be pressed: its title stands out as the enabled "Cancel"'s does.
    const pellora::testing::PictureProbe probe(image);
    const auto titleArea = [&](const QWidget* button) {
      return QRect(button->mapTo(panel.dialog, QPoint(0, 0)), button->size()).adjusted(6, 5, -6, -5);
    };
    const auto* cancel = panel.dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel);
    EXPECT_GT(probe.inkCount(titleArea(panel.add)), 20);
    EXPECT_GE(probe.contrast(titleArea(panel.add)), 0.8 * probe.contrast(titleArea(cancel)));
    // The files are listed beside the folders.
    EXPECT_GT(probe.inkCount(QRect(panel.list->mapTo(panel.dialog, QPoint(0, 0)), panel.list->size())), 200);
  }
  Appearance::setDark(false);
}

// The presenter runs the dialog modally and answers the paths chosen, or nothing for Cancel.
TEST(OpenPanelDialog, ThePresenterAnswersWhatWasChosenOrNothingForCancel) {
  Folder folder;
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "add");
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      Panel panel(folder.root, shown);
      panel.click("c.wav");
      if (cancel) {
        QTest::mouseClick(shown->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      } else {
        QTest::mouseClick(panel.add, Qt::LeftButton);
      }
    });
    const auto answer = QtOpenPanelPresenter().run(addSourceOptions);
    if (cancel) {
      EXPECT_FALSE(answer);
    } else {
      ASSERT_TRUE(answer);
      EXPECT_EQ(*answer, std::vector<std::string>{folder.path("c.wav")});
    }
  }
}

// The details list shows each file's size, type and date whole: the columns are as wide as their
// texts, whatever the sizes and the names of the types.
TEST(OpenPanelDialog, TheDetailsShowEachSizeTypeAndDateWhole) {
  Folder folder;
  std::ofstream(folder.root / "scan.tiff") << std::string(19 * 1024 + 400, 'x');
  std::ofstream(folder.root / "recording.aiff") << std::string(1234567, 'x');
  Panel panel(folder.root);
  auto* details = panel.dialog->findChild<QTreeView*>("treeView");
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->isVisible()) << "the details are the panel's view";
  QApplication::processEvents();
  const QAbstractItemModel& model = *details->model();
  int checked = 0;
  for (int row = 0; row < model.rowCount(details->rootIndex()); ++row) {
    for (int column = 1; column < model.columnCount(details->rootIndex()); ++column) {
      const QModelIndex index = model.index(row, column, details->rootIndex());
      const QString text = index.data().toString();
      if (text.isEmpty()) continue;
      ++checked;
      // The text's measured width with the delegate's margins fits the column.
      QStyleOptionViewItem option;
      option.initFrom(details);
      option.font = details->font();
      const int needed = details->itemDelegateForIndex(index)->sizeHint(option, index).width();
      EXPECT_LE(needed, details->header()->sectionSize(column)) << text.toStdString();
    }
  }
  EXPECT_GT(checked, 10);
}
