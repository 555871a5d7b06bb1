// The alert as the program shows it: the texts in full, buttons in order with their responses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <filesystem>
#include <string>

#include "platform/core/Alert.h"
#include "platform/qt/QtAlertPresenter.h"

using namespace pellora::platform;

namespace {
const AlertContent refused{"Some files could not be added.",
                           "You cannot add files that are located in folders that are already in the list. This "
                           "would compromise the \"subfolders and their contents\" feature.",
                           {"OK"}};

bool showsText(const QMessageBox& box, const std::string& text) {
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    if (label->isVisible() && label->text() == QString::fromStdString(text)) return true;
  }
  return false;
}
void darken(QMessageBox& box) {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(40, 40, 40));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Button, QColor(60, 60, 60));
  palette.setColor(QPalette::ButtonText, Qt::white);
  box.setPalette(palette);
}

void keepPicture(QMessageBox& box, const std::string& name) {
  const auto file =
      std::filesystem::temp_directory_path() / ("pellora-alert-" + name + "-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(box.grab().save(QString::fromStdString(file.string())));
  std::printf("alert screenshot: %s\n", file.c_str());
}
}  // namespace

TEST(AlertBox, ShowsBothTextsAsPlainTextAndPaintsUnclipped) {
  for (const bool dark : {false, true}) {
    const auto box = makeAlertBox(refused);
    if (dark) darken(*box);
    box->show();
    QApplication::processEvents();
    EXPECT_TRUE(showsText(*box, refused.messageText));
    EXPECT_TRUE(showsText(*box, refused.informativeText));
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), "OK");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    keepPicture(*box, dark ? "dark" : "light");
    box->hide();
  }
}

TEST(AlertBox, RunModalAnswersWithTheResponseOfTheButtonClicked) {
  Alert alert;
  alert.messageText = "<b>Not markup</b>";
  alert.addButton("Keep");
  alert.addButton("Discard");
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showsText(*box, "<b>Not markup</b>"));
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == "Discard") button->click();
    }
  });
  EXPECT_EQ(alert.runModal(), Alert::firstButtonReturn + 1);
}

TEST(AlertBox, TextFromOutsideStaysPlainTextWithoutLinks) {
  // An update feed's words in both texts: shown as they stand, never as markup or a link to open.
  const std::string link = "<a href=\"https://feed.test/get\">Version 9</a>";
  for (const bool dark : {false, true}) {
    const auto box =
        makeAlertBox({"<b>" + link + "</b>", "Version " + link + " can be installed.", {}, AlertStyle::informational});
    if (dark) darken(*box);
    box->show();
    QApplication::processEvents();
    EXPECT_TRUE(showsText(*box, "<b>" + link + "</b>"));
    EXPECT_TRUE(showsText(*box, "Version " + link + " can be installed."));
    int texts = 0;
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      ++texts;
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
      EXPECT_FALSE(label->openExternalLinks());
    }
    EXPECT_EQ(texts, 2);
    keepPicture(*box, std::string("markup-") + (dark ? "dark" : "light"));
    box->hide();
  }
}

// The failed-files list at its longest (twenty files and the count of the rest) fits the screen:
// the alert lies on it, its text scrolls to the last entry, and the pointer reaches every button.
TEST(AlertBox, TheLongestFailedFilesListFitsTheScreenWithEveryButtonInReach) {
  std::string list;
  for (int i = 1; i <= 20; ++i) {
    list += std::to_string(i) + ". photo-" + std::to_string(i) + ".jpg\n   Disk is full\n\n";
  }
  list += "\u2026 and 5 more files";
  for (const bool dark : {false, true}) {
    const auto box = makeAlertBox({"Failed Files", list, {"OK", "Copy to Clipboard"}, AlertStyle::informational});
    if (dark) darken(*box);
    box->show();
    QApplication::processEvents();
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().height() << " on " << screen.height();
    ASSERT_EQ(box->buttons().size(), 2);
    for (QAbstractButton* button : box->buttons()) {
      const QPoint middle = button->mapToGlobal(button->rect().center());
      EXPECT_TRUE(screen.contains(middle)) << button->text().toStdString();
      EXPECT_EQ(QApplication::widgetAt(middle), button) << button->text().toStdString();
    }
    auto* scroll = box->findChild<QScrollArea*>("alertInformativeScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(showsText(*box, list));
    const auto* text = qobject_cast<QLabel*>(scroll->widget());
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->height(), scroll->viewport()->height()) << "the list scrolls";
    EXPECT_LE(text->width(), scroll->viewport()->width()) << "lines are not cut at the right";
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QPoint lastLine = text->mapTo(scroll->viewport(), QPoint(0, text->height() - 1));
    EXPECT_TRUE(scroll->viewport()->rect().contains(lastLine)) << "the last entry can be scrolled to";
    keepPicture(*box, std::string("failed-files-") + (dark ? "dark" : "light"));
    box->hide();
  }
  // A short text is shown as it is, without a scroll area.
  const auto shortBox = makeAlertBox(refused);
  EXPECT_EQ(shortBox->findChild<QScrollArea*>("alertInformativeScroll"), nullptr);
}

// Every length of list, one failed file to twenty-five, keeps the alert and its buttons on the
// screen: a text up to half the screen's height is shown as it is, a taller one scrolls in half
// the screen, so that the title and the buttons always have the other half.
TEST(AlertBox, EveryLengthOfListKeepsTheAlertAndItsButtonsOnTheScreen) {
  std::string list;
  for (int files = 1; files <= 25; ++files) {
    SCOPED_TRACE(std::to_string(files) + " files");
    list += (files > 1 ? "\n\n" : "") + std::to_string(files) + ". photo-" + std::to_string(files) + ".jpg\n   Disk is full";
    const auto box = makeAlertBox({"Failed Files", list, {"OK", "Copy to Clipboard"}, AlertStyle::informational});
    box->show();
    QApplication::processEvents();
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().height() << " on " << screen.height();
    for (QAbstractButton* button : box->buttons()) {
      const QPoint middle = button->mapToGlobal(button->rect().center());
      EXPECT_EQ(QApplication::widgetAt(middle), button) << button->text().toStdString();
    }
    const auto* scroll = box->findChild<QScrollArea*>("alertInformativeScroll");
    const QWidget* text = scroll != nullptr ? static_cast<const QWidget*>(scroll) : box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->height(), screen.height() / 2) << (scroll != nullptr ? "scrolled" : "shown as it is");
    box->hide();
  }
}

// Light and dark, the box's edge stands apart from its ground, which is the window's too: an alert
// over the window never melts into it where no window frame surrounds it.
TEST(AlertBox, HasAnEdgeAgainstTheWindowLightAndDark) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const auto box = makeAlertBox(refused);
    if (dark) darken(*box);
    box->show();
    QApplication::processEvents();
    const QImage picture = box->grab().toImage();
    const double ratio = picture.devicePixelRatio();
    const QColor ground = box->palette().color(QPalette::Window);
    const auto apart = [&](int x, int y) {
      const QColor edge = picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
      return std::abs(edge.red() - ground.red()) + std::abs(edge.green() - ground.green()) +
             std::abs(edge.blue() - ground.blue());
    };
    const int w = box->width(), h = box->height();
    for (const QPoint at : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)}) {
      EXPECT_GE(apart(at.x(), at.y()), 90) << at.x() << ", " << at.y();
    }
    EXPECT_LT(apart(w / 2, 4), 10) << "inside the edge lies the ground";
    keepPicture(*box, std::string("edge-") + (dark ? "dark" : "light"));
    box->hide();
  }
}

// An alert naming an image of the resources (the About box, the program's logo) shows it in place
// of its style's icon, as large as the style's icons.
TEST(AlertBox, ShowsTheNamedImageInPlaceOfTheStylesIcon) {
  const auto box = makeAlertBox({"Pellora", "Version 1.0", {}, AlertStyle::informational, "Logo"});
  box->show();
  QApplication::processEvents();
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
  const QImage icon = box->iconPixmap().toImage();
  const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
  ASSERT_FALSE(icon.isNull());
  EXPECT_NEAR(icon.width() / icon.devicePixelRatio(), side, 1);
  // The logo's ground, navy, at the top of its disc; its white pin in the middle.
  const QColor top = icon.pixelColor(icon.width() / 2, icon.height() * 4 / 36);
  EXPECT_LT(std::abs(top.red() - 0x1b) + std::abs(top.green() - 0x2e) + std::abs(top.blue() - 0x55), 30);
  EXPECT_GT(icon.pixelColor(icon.width() / 2, icon.height() * 9 / 36).lightness(), 200);
  keepPicture(*box, "about");
  box->hide();
}
