#pragma once
// A modal alert: a message, an informative text and buttons, shown and waited for on the main
// thread. The presenter installed at start-up shows it (a real dialog in the program); without
// one, or in tests with a RecordingAlertPresenter, nothing is shown.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pellora::platform {

enum class AlertStyle { warning, informational, critical };

struct AlertContent {
  std::string messageText;
  std::string informativeText;
  std::vector<std::string> buttonTitles;  // left to right as added; the first is the default
  AlertStyle style = AlertStyle::warning;
  std::string iconName{};  // an image of the resources shown in place of the style's icon; empty: none
  friend bool operator==(const AlertContent&, const AlertContent&) = default;
};

class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  // Shows the alert and returns when it is dismissed, with the response of the button chosen.
  virtual int runModal(const AlertContent& content) = 0;
  // Closes every alert it is showing; each answers as its default (first) button would.
  virtual void closeAll() {}
};

class Alert {
 public:
  // The response of the first button added; the next button answers one more, and so on.
  static constexpr int firstButtonReturn = 1000;

  AlertStyle style = AlertStyle::warning;
  std::string messageText;
  std::string informativeText;
  // The name of an image of the resources ("Logo") shown in place of the style's icon.
  std::string iconName;
  // Appends a button; without any, the alert has one "OK" button.
  void addButton(std::string title) { buttonTitles_.push_back(std::move(title)); }
  const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }

  // On the main thread: shows the alert through the installed presenter and waits for it. Without
  // a presenter the alert goes to the platform log and the first button answers.
  int runModal() const;
  // Whether an alert is being shown (its modal loop runs); main thread.
  static bool isShowingModal();
  // For a quit no one attends (a signal's), main thread: the alerts open now close and later ones
  // are not shown; each answers its first button and its text goes to the platform log instead.
  static void stopShowing();
  // Alerts show again (tests).
  static void resumeShowing();

  static void installPresenter(std::shared_ptr<AlertPresenter> presenter);
  static std::shared_ptr<AlertPresenter> presenter();

 private:
  std::vector<std::string> buttonTitles_;
};

// Keeps every alert it is asked to show and answers at once with a chosen response.
class RecordingAlertPresenter : public AlertPresenter {
 public:
  int runModal(const AlertContent& content) override;
  std::vector<AlertContent> shown() const;
  void setResponse(int response);

 private:
  mutable std::mutex mutex_;
  std::vector<AlertContent> shown_;
  int response_ = Alert::firstButtonReturn;
};

}  // namespace pellora::platform
