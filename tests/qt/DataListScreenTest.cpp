// The data list under Qt: files dropped from the desktop (text/uri-list) land between rows with a
// drop indicator and are taken as a copy; rows dragged with the mouse move within the list through
// Qt's own drag; the list's pictures with rows and a selection, light and dark, kept in the
// temporary folder's pellora-screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "platform/qt/PeerWidget.h"
#include "platform/qt/QtDragging.h"
#include "platform/qt/Snapshot.h"
#include "platform/qt/WindowHost.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/GenericDataListTableViewController.h"
#include "toolkit/variables/StraightReadWriteVariable.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
using Strings = std::vector<std::string>;
using Controller = GenericDataListTableViewController<std::string>;
using Adapter = GenericListDataAdapter<std::string>;

const std::string rowType = "net.pellora.test.place";

// A place per row: one label, white on the emphasized selection.
class PlaceCell : public TableCellView {
 public:
  explicit PlaceCell(const std::string& text) : label_(std::make_shared<TextLabel>(text)) {
    label_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(label_);
    setTranslatesAutoresizingMaskIntoConstraints(false);
    addConstraints({label_->leadingAnchor().constraintEqualTo(leadingAnchor(), 6),
                    label_->trailingAnchor().constraintEqualTo(trailingAnchor(), -6),
                    label_->topAnchor().constraintEqualTo(topAnchor(), 4),
                    label_->bottomAnchor().constraintEqualTo(bottomAnchor(), -4)});
  }
  void setBackgroundStyle(BackgroundStyle style) override {
    TableCellView::setBackgroundStyle(style);
    label_->setTextColor(style == BackgroundStyle::emphasized ? Color::white() : Color::textColor());
  }

 private:
  std::shared_ptr<TextLabel> label_;
};

class FilePathPlugin : public BaseDataListExternalDragFlavorPlugin<std::string> {
 public:
  std::optional<std::string> transform(const PasteboardItem& item, int) override {
    const auto url = item.string(pasteboardType::fileURL);
    if (!url) return std::nullopt;
    return QUrl::fromEncoded(QByteArray::fromStdString(*url)).toLocalFile().toStdString();
  }
};

struct ListWindow {
  Window window{Size{280, 200}};
  std::shared_ptr<StraightReadWriteVariable<Strings>> places = std::make_shared<StraightReadWriteVariable<Strings>>(
      Strings{"Lyon, Auvergne-Rhône-Alpes", "Zürich", "Kraków, Lesser Poland", "São Paulo", "Reykjavík"});
  std::shared_ptr<Controller> controller;

  ListWindow() {
    auto adapter = std::make_shared<Adapter>(places, DataListDragAndDropConfig{rowType, Strings{pasteboardType::fileURL}},
                                             Adapter::Plugins{std::make_shared<FilePathPlugin>()});
    auto rows = places;
    controller = NiblessViewController::make<Controller>(
        adapter,
        [rows](TableView&, const TableColumn*, int row) {
          return std::make_shared<PlaceCell>(rows->value().at(static_cast<std::size_t>(row)));
        },
        DataListTableControllerConfiguration{.supportsMultipleSelection = true});
    auto content = std::make_shared<View>();
    window.setContentView(content);
    View& list = *controller->view();
    content->addSubview(controller->viewPointer());
    content->addConstraints({list.leadingAnchor().constraintEqualTo(content->leadingAnchor(), 12),
                             list.trailingAnchor().constraintEqualTo(content->trailingAnchor(), -12),
                             list.topAnchor().constraintEqualTo(content->topAnchor(), 12),
                             list.bottomAnchor().constraintEqualTo(content->bottomAnchor(), -12)});
    content->layoutSubtreeIfNeeded();
  }
  TableView& table() const { return *controller->tableView; }
  QWidget* tableWidget() const { return PeerWidget::of(table()); }
  // The point of the table's widget at a point of the table.
  QPoint at(double x, double y) const { return PeerWidget::of(table())->widgetPoint({x, y}).toPoint(); }
  void show() {
    window.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowHost::of(window)));
    WindowHost::layoutShownWindows();
  }
};
}  // namespace

TEST(DataListOnScreen, FilesDroppedFromTheDesktopLandBetweenRowsAsACopy) {
  ListWindow list;
  list.show();
  ASSERT_NE(list.tableWidget(), nullptr);
  EXPECT_TRUE(list.tableWidget()->acceptDrops());
  const double rowHeight = list.table().rectOfRow(0).height();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/home/me/Photos/Bergen 1.jpg"), QUrl::fromLocalFile("/home/me/Photos/b.heic")});
  const QPoint point = list.at(20, rowHeight * 2 + 1);  // at the top of row 2
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;

  QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.tableWidget(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.tableWidget(), &move);
  EXPECT_TRUE(move.isAccepted());
  // Never a move from outside: the file manager would delete the files after the drop.
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  EXPECT_EQ(list.table().dropTarget(), (TableDropTarget{2, DropOperation::above}));

  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  ASSERT_TRUE(writePng(list.window, (folder + "/data-list-drop.png").toStdString()));

  QDropEvent drop(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.tableWidget(), &drop);
  EXPECT_EQ(list.places->value(), (Strings{"Lyon, Auvergne-Rhône-Alpes", "Zürich", "/home/me/Photos/b.heic",
                                           "/home/me/Photos/Bergen 1.jpg", "Kraków, Lesser Poland", "São Paulo",
                                           "Reykjavík"}));
  EXPECT_FALSE(list.table().dropTarget());

  // Text alone is of no registered type: not let in.
  QMimeData text;
  text.setText("Lyon");
  QDragEnterEvent other(point, offered, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.tableWidget(), &other);
  EXPECT_FALSE(other.isAccepted());
}

TEST(DataListOnScreen, PasteboardTypesTravelAsMimeData) {
  DraggingPasteboard pasteboard;
  pasteboard.setString("dummy", rowType);
  PasteboardItem file;
  file.setString("file:///tmp/a%20b.jpg", pasteboardType::fileURL);
  pasteboard.writeItem(file);
  std::unique_ptr<QMimeData> data(toMimeData(pasteboard));
  EXPECT_TRUE(data->hasFormat("application/x-" + QString::fromStdString(rowType)));
  EXPECT_EQ(data->urls().value(0).toLocalFile(), "/tmp/a b.jpg");
  const DraggingPasteboard back = fromMimeData(*data, {rowType, pasteboardType::fileURL, pasteboardType::string});
  EXPECT_EQ(back.string(rowType), "dummy");
  EXPECT_EQ(back.string(pasteboardType::fileURL), "file:///tmp/a%20b.jpg");
  EXPECT_FALSE(back.hasType(pasteboardType::string));
}

namespace {
// Qt's offscreen platform cannot run a drag: this session carries the pasteboard, as MIME data, to
// a point of a widget through Qt's drag events, then ends the drag as Qt's would.
class DeliveringSession : public DraggingSession::Backend {
 public:
  QWidget* target = nullptr;
  QPoint point;
  int begun = 0;
  void begin(View&, const DraggingPasteboard& pasteboard, const Rect&, DraggingSession::Ended ended) override {
    ++begun;
    std::unique_ptr<QMimeData> data(toMimeData(pasteboard));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(point, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    ended(drop.isAccepted() ? DragOperation::move : DragOperation::none);
  }
};
}  // namespace

// A row dragged with the mouse starts a drag of the list's own type; dropped lower in the list it
// moves there, the drag ends and the rows are forgotten, so that files dropped afterwards are inserted.
TEST(DataListOnScreen, ARowDraggedWithTheMouseMovesWithinTheList) {
  ListWindow list;
  list.show();
  QWidget* widget = list.tableWidget();
  const double rowHeight = list.table().rectOfRow(0).height();
  auto session = std::make_shared<DeliveringSession>();
  session->target = widget;
  session->point = list.at(20, rowHeight * 3 + 1);
  DraggingSession::installBackend(session);
  const QPoint from = list.at(20, rowHeight / 2);
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(widget, from + QPoint(0, 2));
  EXPECT_EQ(session->begun, 0);  // within the threshold
  QMouseEvent drag(QEvent::MouseMove, QPointF(from + QPoint(0, 12)), widget->mapToGlobal(QPointF(from + QPoint(0, 12))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drag);
  DraggingSession::installBackend(std::make_shared<QtDraggingSessionBackend>());
  EXPECT_EQ(session->begun, 1);
  EXPECT_EQ(list.places->value(), (Strings{"Zürich", "Kraków, Lesser Poland", "Lyon, Auvergne-Rhône-Alpes",
                                           "São Paulo", "Reykjavík"}));
  EXPECT_FALSE(list.controller->listData->draggedIndices);

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/new.jpg")});
  QDragEnterEvent enter(list.at(20, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  QDropEvent drop(list.at(20, 1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  EXPECT_EQ(list.places->value().front(), "/tmp/new.jpg");
  EXPECT_EQ(list.places->value().size(), 6u);

  // Through Qt's own drag, which the offscreen platform ends at once, as if dropped elsewhere.
  const Strings before = list.places->value();
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
  QApplication::sendEvent(widget, &drag);
  EXPECT_EQ(list.places->value(), before);
  EXPECT_FALSE(list.controller->listData->draggedIndices);
}

TEST(DataListOnScreen, RowsAndASelectionInLightAndDark) {
  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    ListWindow list;
    list.table().selectRowIndexes({1, 2}, false);
    list.window.makeFirstResponder(&list.table());
    const QString path = folder + (dark ? "/data-list-dark.png" : "/data-list-light.png");
    ASSERT_TRUE(writePng(list.window, path.toStdString()));
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    const Color selected = Color::selectedContentBackgroundColor().resolved();
    const double rowHeight = list.table().rectOfRow(0).height();
    // Row 1's right end, inside the wall's border (12) and the scroll view's inset (1).
    const int y = static_cast<int>(13 + rowHeight * 1.5);
    EXPECT_EQ(image.pixelColor(260, y).rgb(), QColor::fromRgbF(selected.red, selected.green, selected.blue).rgb());
    // The border is drawn one point inside the list's edge.
    EXPECT_NE(image.pixelColor(12, 100), image.pixelColor(14, 100));
  }
  Appearance::setDark(false);
}
