#pragma once
// Modal alerts: a message, an informative text and buttons. The program installs a presenter that
// shows a real dialog; tests install one that records what was asked and answers as told.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pellora::platform {

struct Alert {
  enum class Style { warning, informational, critical };
  Style style = Style::warning;
  std::string messageText;
  std::string informativeText;
  std::vector<std::string> buttons;  // the first is the default button; none shows "OK"
};

class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  // Shows the alert, waits for a button and answers its index (0 for the first). Main thread.
  virtual size_t runModal(const Alert& alert) = 0;

  // The installed presenter; until one is installed, one that writes the alert to the platform log
  // and answers the first button.
  static std::shared_ptr<AlertPresenter> current();
  static void install(std::shared_ptr<AlertPresenter> presenter);
};

}  // namespace pellora::platform
