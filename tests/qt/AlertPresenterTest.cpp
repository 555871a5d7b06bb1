// The Qt alert presenter: a real message box with the alert's texts, icon and buttons, answering
// the response of the clicked button. Set PELLORA_KEEP_SNAPSHOTS to keep the pictures of the alerts
// (their paths are printed).
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/QtAlertPresenter.h"

using namespace pellora::platform;

namespace {
struct Seen {
  std::vector<std::string> buttons;
  std::string text;
  std::string informativeText;
  int width = 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs the alert; when it shows, records and pictures it, then clicks the button titled `click`.
int runAndClick(const AlertContent& alert, const std::string& click, Seen& seen, const std::string& picture) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.text = box->text().toStdString();
    seen.informativeText = box->informativeText().toStdString();
    seen.width = box->width();
    seen.icon = box->icon();
    QPushButton* target = nullptr;
    for (auto* button : box->findChildren<QPushButton*>()) {
      seen.buttons.push_back(button->text().toStdString());
      if (button->text().toStdString() == click) target = button;
    }
    const auto path = std::filesystem::temp_directory_path() / picture;
    box->grab().save(QString::fromStdString(path.string()));
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      std::filesystem::remove(path);
    }
    if (target) target->click();
  });
  return QtAlertPresenter().runModal(alert);
}
}  // namespace

TEST(QtAlertPresenter, ShowsTheTextsAndAnswersTheClickedButton) {
  AlertContent alert;
  alert.messageText = "Some files could not be modified";
  alert.informativeText = "3 files could not be modified. This may be due to permission issues or locked files.";
  alert.buttonTitles = {"OK", "Show Details\u2026"};
  Seen seen;
  EXPECT_EQ(runAndClick(alert, "Show Details\u2026", seen, "pellora-alert-summary.png"), Alert::firstButtonReturn + 1);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.text, alert.messageText);
  EXPECT_EQ(seen.informativeText, alert.informativeText);
  std::sort(seen.buttons.begin(), seen.buttons.end());
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK", "Show Details\u2026"}));

  AlertContent details;
  details.style = AlertStyle::informational;
  details.messageText = "Failed Files";
  details.informativeText = "1. a & b.jpg\n   Permission denied\n\n2. c.jpg\n   File is locked\n\n";
  details.buttonTitles = {"OK", "Rock & Roll"};
  Seen detailSeen;
  EXPECT_EQ(runAndClick(details, "Rock && Roll", detailSeen, "pellora-alert-details.png"), Alert::firstButtonReturn + 1);
  EXPECT_EQ(detailSeen.informativeText, details.informativeText);
  EXPECT_EQ(detailSeen.icon, QMessageBox::Information);
  EXPECT_EQ(runAndClick(details, "OK", detailSeen, "pellora-alert-details-ok.png"), Alert::firstButtonReturn);
}

// A quit no one attends closes the boxes shown: the one on top and the one under it, each answering
// its first button.
TEST(QtAlertPresenter, CloseAllEndsEveryBoxShown) {
  QtAlertPresenter presenter;
  AlertContent under{"Under", "", {"OK", "Other"}, AlertStyle::warning};
  AlertContent above{"Above", "", {"OK", "Other"}, AlertStyle::informational};
  std::vector<int> answers;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      int shownBoxes = 0;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible()) ++shownBoxes;
      }
      EXPECT_EQ(shownBoxes, 2);
      presenter.closeAll();
    });
    answers.push_back(presenter.runModal(above));
  });
  answers.push_back(presenter.runModal(under));
  EXPECT_EQ(answers, (std::vector<int>{Alert::firstButtonReturn, Alert::firstButtonReturn}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
