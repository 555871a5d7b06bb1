#pragma once
// The info pane's test bench: files whose values are stored directly (as if read), files still
// being read, a data model, a fake appearance service and a window that shows the pane.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"
#include "location/DataModel.h"
#include "platform/core/PathText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "views/infopane/InfoPaneController.h"

namespace pellora::testing {

// Stands in for the application's appearance service: listeners hear the value at once and on switch().
class FakeDarkMode {
 public:
  InfoPaneController::DarkModeListenerRegistration registration() {
    return [this](std::weak_ptr<const void> owner, std::function<void(bool)> listener) {
      listener(dark);
      listeners.push_back({std::move(owner), std::move(listener)});
    };
  }
  void switchTo(bool isDark) {
    dark = isDark;
    for (const auto& [owner, listener] : listeners) {
      if (!owner.expired()) listener(dark);
    }
  }
  bool dark = false;
  std::vector<std::pair<std::weak_ptr<const void>, std::function<void(bool)>>> listeners;
};

class InfoPaneTestBase : public NodeTestBase {
 protected:
  void TearDown() override {
    NodeTestBase::TearDown();
    for (const auto& path : paths) MetadataStorage::shared().removeAllValues(path);
  }

  // A file whose every source is read, with `values` stored under each key's source. Its location
  // fields are read from IPTC: each comes with its IPTC copy, as the extract script sends them.
  std::shared_ptr<Node> file(const std::map<std::string, std::string>& values, const std::string& name = "photo.jpg") {
    return xmpOnlyFile(withIPTCCopies(values), name);
  }
  // A file whose location fields come from XMP alone (a type without IPTC): `values` as they are.
  std::shared_ptr<Node> xmpOnlyFile(const std::map<std::string, std::string>& values,
                                    const std::string& name = "photo.heic") {
    const std::string path = newPath(name);
    for (const auto& [key, value] : values) store(path, key, value);
    for (const MetadataSource source : allMetadataSources()) {
      MetadataStorage::shared().storeBoolValue(path, source, "retrieved", true);
    }
    return FileNode::make(platform::lastPathComponent(path), path, "");
  }
  // A file nothing of which has been read yet (hold the read queue while it must stay so).
  std::shared_ptr<Node> unreadFile(const std::string& name = "late.jpg") {
    const std::string path = newPath(name);
    return FileNode::make(platform::lastPathComponent(path), path, "");
  }
  // The extract script's data arrives for a file: values stored, the source marked read and signalled.
  void arrive(const std::shared_ptr<Node>& node, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : withIPTCCopies(values)) store(node->absolutePath, key, value);
    MetadataStorage::shared().storeBoolValue(node->absolutePath, MetadataSource::exifTool, "retrieved", true);
    node->signalDataIsNowReady(MetadataSource::exifTool);
    main->drain();
  }
  static std::map<std::string, std::string> withIPTCCopies(std::map<std::string, std::string> values) {
    for (const auto& [key, value] : std::map(values)) {
      if (const auto copy = TagManager::iptcCopyKey(key)) values.emplace(*copy, value);
    }
    return values;
  }
  static void store(const std::string& path, const std::string& key, const std::string& value) {
    const auto source = TagManager::shared().source(key).value_or(MetadataSource::exifTool);
    MetadataStorage::shared().storeString(path, source, key, value);
  }

  std::shared_ptr<InfoPaneController> makePane() {
    auto pane = NiblessViewController::make<InfoPaneController>(model, darkMode.registration());
    window = std::make_unique<platform::Window>(platform::Size{560, 300});
    window->setContentViewController(pane);
    window->layoutIfNeeded();
    return pane;
  }
  void select(std::vector<std::shared_ptr<Node>> nodes) {
    model->selectedNodes->setValue(std::move(nodes));
    window->layoutIfNeeded();
  }
  void showCategory(DescriptiveTagSpace space) {
    model->infoPaneCategory->setValue(static_cast<std::int64_t>(space));
    window->layoutIfNeeded();
  }

  // The text of the row's cell in the column ("tag" or "value"), as shown.
  std::string text(InfoPaneController& pane, const std::string& id, int column) {
    const auto label = cellLabel(pane, id, column);
    return label ? (label->hasAttributedValue() ? label->attributedStringValue().string() : label->stringValue())
                 : "<no row " + id + ">";
  }
  std::shared_ptr<platform::TextField> cellLabel(InfoPaneController& pane, const std::string& id, int column) {
    const auto ids = pane.effectiveColumnIDs();
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return nullptr;
    auto* view = pane.tableView->viewAtColumn(column, static_cast<int>(found - ids.begin()));
    if (view == nullptr) return nullptr;
    for (const auto& sub : view->subviews().front()->subviews()) {
      if (auto label = std::dynamic_pointer_cast<platform::TextField>(sub)) return label;
    }
    return nullptr;
  }

  std::shared_ptr<DataModel> model = std::make_shared<DataModel>();
  FakeDarkMode darkMode;
  std::unique_ptr<platform::Window> window;
  std::vector<std::string> paths;

 private:
  std::string newPath(const std::string& name) {
    static int counter = 0;
    const std::string path = "/infopane/" + std::to_string(++counter) + "/" + name;
    paths.push_back(path);
    return path;
  }
};

}  // namespace pellora::testing
