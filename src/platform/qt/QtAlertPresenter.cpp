#include "platform/qt/QtAlertPresenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtImages.h"
#include "platform/ui/Image.h"

namespace pellora::platform {

namespace {
// A box with an edge of its own, a line of the text's colour faintly over its ground: where no
// window frame surrounds it, it still stands apart from a window of the same ground (the dark look).
class EdgedMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMessageBox::paintEvent(event);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.35);
    QPainter painter(this);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// The resources' image in place of the style's icon, as large as the style's icons.
void showIcon(QMessageBox& box, const std::string& name) {
  const ImagePtr image = Image::named(name);
  if (image == nullptr) return;
  const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const double ratio = box.devicePixelRatioF();
  QImage pixels = qImageOf(*image, std::max(2.0, std::ceil(ratio)), std::nullopt);
  if (pixels.isNull()) return;
  const int wanted = static_cast<int>(std::lround(side * ratio));
  QPixmap icon = QPixmap::fromImage(pixels.scaled(wanted, wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  icon.setDevicePixelRatio(ratio);
  box.setIconPixmap(icon);
}

// An informative text taller than half the screen (a list of twenty failed files) scrolls inside
// the alert, so that the alert and its buttons stay on the screen; a shorter one is shown as it is.
void scrollLongInformativeText(QMessageBox& box) {
  auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
  if (informative == nullptr || grid == nullptr || screen == nullptr) return;
  const int tallest = screen->availableGeometry().height() / 2;
  const int widest = std::min(screen->availableGeometry().width() / 2, 600);
  const QFontMetrics metrics(informative->font());
  const QRect natural = metrics.boundingRect(QRect(0, 0, widest, 1 << 20), Qt::TextWordWrap, informative->text());
  if (natural.height() <= tallest) return;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(grid->indexOf(informative), &row, &column, &rowSpan, &columnSpan);
  grid->removeWidget(informative);
  auto* scroll = new QScrollArea(&box);
  scroll->setObjectName(QStringLiteral("alertInformativeScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setWidget(informative);
  scroll->setFixedHeight(tallest);
  scroll->setMinimumWidth(natural.width() + scroll->verticalScrollBar()->sizeHint().width() + metrics.averageCharWidth());
  grid->addWidget(scroll, row, column, rowSpan, columnSpan);
}
}  // namespace

std::unique_ptr<QMessageBox> makeAlertBox(const AlertContent& content, QWidget* parent) {
  std::unique_ptr<QMessageBox> box = std::make_unique<EdgedMessageBox>(parent);
  switch (content.style) {
    case AlertStyle::warning: box->setIcon(QMessageBox::Warning); break;
    case AlertStyle::informational: box->setIcon(QMessageBox::Information); break;
    case AlertStyle::critical: box->setIcon(QMessageBox::Critical); break;
  }
  if (!content.iconName.empty()) showIcon(*box, content.iconName);
  box->setTextFormat(Qt::PlainText);
  box->setText(QString::fromStdString(content.messageText));
  if (auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
  }
  box->setInformativeText(QString::fromStdString(content.informativeText));
  // Both texts as they stand: text from outside (a file's name, an update feed) never becomes
  // markup or a link. (The message box would take the informative text as rich text.)
  for (QLabel* label : box->findChildren<QLabel*>()) {
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
  }
  box->setWindowTitle(QApplication::applicationName());
  int response = Alert::firstButtonReturn;
  for (const auto& title : content.buttonTitles) {
    // "&" would mark a shortcut in a Qt button title.
    QString text = QString::fromStdString(title);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QPushButton* button = box->addButton(text, QMessageBox::AcceptRole);
    button->setProperty("alertResponse", response);
    if (response == Alert::firstButtonReturn) box->setDefaultButton(button);
    ++response;
  }
  scrollLongInformativeText(*box);
  return box;
}

int QtAlertPresenter::runModal(const AlertContent& content) {
  const auto box = makeAlertBox(content, QApplication::activeWindow());
  open_.emplace_back(box.get());
  box->exec();
  std::erase(open_, QPointer<QMessageBox>(box.get()));
  const QAbstractButton* clicked = box->clickedButton();
  if (!clicked) return Alert::firstButtonReturn;  // closed without a button: the default answers
  return clicked->property("alertResponse").toInt();
}

void QtAlertPresenter::closeAll() {
  // Each box's loop ends; its runModal() then finds no button clicked.
  for (const QPointer<QMessageBox>& box : std::vector(open_)) {
    if (box) box->done(0);
  }
}

}  // namespace pellora::platform
