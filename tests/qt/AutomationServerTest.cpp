// The automation socket's answers over a real window: a table found by its identifier, its rows,
// cell texts and a click that selects a row; and the socket stays off in a folder others can reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/qt/AutomationServer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Serves as both data source and delegate of a three-row table whose cells each hold a TextField
// reading IMG_<row>.jpg, so the server's cell reply can be checked.
class Files : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfRows(TableView&) override { return 3; }
  std::shared_ptr<View> viewFor(TableView&, const TableColumn&, int row) override {
    auto cell = std::make_shared<TableCellView>();
    auto field = std::make_shared<TextField>(Rect(0, 0, 150, 20));
    field->setStringValue("IMG_" + std::to_string(row) + ".jpg");
    cell->addSubview(field);
    return cell;
  }
};

// Passes one request line to the server's static answer function. Requests and replies are
// tab-separated fields, and each reply starts with ok or error.
QString answer(const QString& line) { return AutomationServer::answer(line); }
}  // namespace

TEST(AutomationServer, FindsATableByIdentifierReadsItAndClicksARow) {
  Window window{Size{320, 220}};
  Files files;
  auto root = std::make_shared<View>();
  auto table = std::make_shared<TableView>(Rect(0, 0, 320, 220));
  table->setIdentifier("fileTable");
  table->setDataSource(&files);
  table->setDelegate(&files);
  table->addTableColumn(std::make_shared<TableColumn>("name"));
  table->tableColumns().front()->setWidth(300);
  root->addSubview(table);
  window.setContentView(root);
  window.makeKeyAndOrderFront();
  table->tile();
  QApplication::processEvents();

  EXPECT_EQ(answer("rows\tfileTable"), "ok\t3");
  EXPECT_EQ(answer("cell\tfileTable\t2\t0"), "ok\tIMG_2.jpg");
  // -1 means no row is selected yet.
  EXPECT_EQ(answer("selected\tfileTable"), "ok\t-1");
  EXPECT_EQ(answer("clickrow\tfileTable\t1"), "ok");
  // Rows count from 0, so 3 is one past the last of three rows.
  EXPECT_EQ(answer("clickrow\tfileTable\t3"), "error\tno such row");
  // The click's selection arrives through the event loop, so the loop runs up to a hundred times
  // until row 1 is selected.
  for (int i = 0; i < 100 && table->selectedRow() != 1; ++i) QApplication::processEvents();
  EXPECT_EQ(table->selectedRow(), 1);
  // The backslash and t in the identifier are two plain characters, not a field separator, and
  // come back unchanged in the error.
  EXPECT_EQ(answer("click\tno\\tSuch"), "error\tno shown view no\\tSuch");
  EXPECT_EQ(answer("unknown"), "error\tunknown request");
  window.orderOut();
}

TEST(AutomationServer, StaysOffInAFolderOthersCanReach) {
  QTemporaryDir folder;
  // The owner gets read, write and search; others get read and search, so the folder is reachable
  // by others.
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                       QFileDevice::ReadOther | QFileDevice::ExeOther));
  const QString socket = folder.filePath("socket");
  ::setenv("PELLORA_AUTOMATION_SOCKET", socket.toLocal8Bit().constData(), 1);
  // The variable is set only around this call, so later tests do not see it.
  AutomationServer::startIfEnabled();
  ::unsetenv("PELLORA_AUTOMATION_SOCKET");
  // No socket file appears in the folder others can reach.
  EXPECT_FALSE(QFileInfo::exists(socket));
}
