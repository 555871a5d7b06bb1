#pragma once
// A modal dialog in which the user chooses files, folders or both, one or several. The presenter
// installed at start-up shows it (the desktop's dialog where it can choose files and folders
// together, else Qt's own); tests install a RecordingOpenPanelPresenter. Without a presenter the
// panel answers cancel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FileURL.h"

namespace pellora::platform {

enum class ModalResponse { cancel = 0, ok = 1 };

struct OpenPanelOptions {
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
  std::string prompt;  // the default button's title; empty: the dialog's own
  friend bool operator==(const OpenPanelOptions&, const OpenPanelOptions&) = default;
};

class OpenPanelPresenter {
 public:
  virtual ~OpenPanelPresenter() = default;
  // Shows the panel and returns once it is dismissed: the chosen paths in the panel's order, or
  // nothing when the user cancelled.
  virtual std::optional<std::vector<std::string>> run(const OpenPanelOptions& options) = 0;
};

class OpenPanel {
 public:
  OpenPanelOptions options;

  bool canChooseFiles() const { return options.canChooseFiles; }
  void setCanChooseFiles(bool can) { options.canChooseFiles = can; }
  bool canChooseDirectories() const { return options.canChooseDirectories; }
  void setCanChooseDirectories(bool can) { options.canChooseDirectories = can; }
  bool allowsMultipleSelection() const { return options.allowsMultipleSelection; }
  void setAllowsMultipleSelection(bool allows) { options.allowsMultipleSelection = allows; }
  const std::string& prompt() const { return options.prompt; }
  void setPrompt(std::string prompt) { options.prompt = std::move(prompt); }

  // On the main thread: shows the panel and waits for it.
  ModalResponse runModal();
  // What was chosen, in the panel's order; empty after a cancel.
  const std::vector<FileURL>& urls() const { return urls_; }

  static void installPresenter(std::shared_ptr<OpenPanelPresenter> presenter);
  static std::shared_ptr<OpenPanelPresenter> presenter();

 private:
  std::vector<FileURL> urls_;
};

}  // namespace pellora::platform
