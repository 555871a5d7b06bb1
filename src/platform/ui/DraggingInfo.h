#pragma once
// What a drag carries and what a drop learns of it. A drag's pasteboard holds items, each with texts
// by type name; the desktop's file URLs travel under `pasteboardType::fileURL`, one item per URL.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Geometry.h"

namespace pellora::platform {

enum class DragOperation { none, copy, move };

namespace pasteboardType {
inline const std::string fileURL = "public.file-url";
inline const std::string string = "public.utf8-plain-text";
}  // namespace pasteboardType

class PasteboardItem {
 public:
  // The item's types, in the order they were first set.
  std::vector<std::string> types() const;
  std::optional<std::string> string(const std::string& type) const;
  void setString(std::string text, const std::string& type);

 private:
  std::vector<std::pair<std::string, std::string>> data_;
};

class DraggingPasteboard {
 public:
  const std::vector<PasteboardItem>& pasteboardItems() const { return items_; }
  void writeItem(PasteboardItem item) { items_.push_back(std::move(item)); }
  // Sets the text of a type on the first item (made when there is none).
  void setString(std::string text, const std::string& type);
  // The text of the first item that has the type.
  std::optional<std::string> string(const std::string& type) const;
  bool hasType(const std::string& type) const { return string(type).has_value(); }

 private:
  std::vector<PasteboardItem> items_;
};

struct DraggingInfo {
  // The drag began in this program (its source is one of our views).
  bool fromThisApplication = false;
  DraggingPasteboard pasteboard;
  // Where the pointer is, in the root view's coordinates.
  Point location;

  // A drop of file URLs, one item each.
  static DraggingInfo withFileURLs(const std::vector<std::string>& urls, bool fromThisApplication = false);
  std::vector<std::string> fileURLs() const;
};

}  // namespace pellora::platform
