/*
 * Keeps each pasteboard item as type and text pairs in first-set order, searched linearly. The
 * pasteboard holds items in write order: a text set on the pasteboard itself lands on its first
 * item, and a read takes the first item that has the type. File URLs are written one item each and
 * read back from every item carrying the file URL type.
 */
#include "platform/ui/DraggingInfo.h"

#include <algorithm>

namespace pellora::platform {

std::vector<std::string> PasteboardItem::types() const {
  std::vector<std::string> types;
  for (const auto& [type, text] : data_) types.push_back(type);
  return types;
}

std::optional<std::string> PasteboardItem::string(const std::string& type) const {
  const auto found = std::find_if(data_.begin(), data_.end(), [&type](const auto& entry) { return entry.first == type; });
  if (found == data_.end()) return std::nullopt;
  return found->second;
}

void PasteboardItem::setString(std::string text, const std::string& type) {
  const auto found = std::find_if(data_.begin(), data_.end(), [&type](const auto& entry) { return entry.first == type; });
  // Replacing in place keeps the type's position, so types() still lists it where it was first
  // set.
  if (found != data_.end()) found->second = std::move(text);
  else data_.emplace_back(type, std::move(text));
}

void DraggingPasteboard::setString(std::string text, const std::string& type) {
  // Creates the first item on demand, so setting a text on an empty pasteboard always succeeds.
  if (items_.empty()) items_.emplace_back();
  items_.front().setString(std::move(text), type);
}

std::optional<std::string> DraggingPasteboard::string(const std::string& type) const {
  // The first item having the type wins; the same type on later items is not seen here.
  for (const auto& item : items_)
    if (auto text = item.string(type)) return text;
  return std::nullopt;
}

DraggingInfo DraggingInfo::withFileURLs(const std::vector<std::string>& urls, bool fromThisApplication) {
  DraggingInfo info;
  info.fromThisApplication = fromThisApplication;
  for (const auto& url : urls) {
    PasteboardItem item;
    item.setString(url, pasteboardType::fileURL);
    info.pasteboard.writeItem(std::move(item));
  }
  return info;
}

std::vector<std::string> DraggingInfo::fileURLs() const {
  std::vector<std::string> urls;
  // Items without a file URL are skipped, and the order of the URLs follows the order of the
  // items.
  for (const auto& item : pasteboard.pasteboardItems())
    if (auto url = item.string(pasteboardType::fileURL)) urls.push_back(*url);
  return urls;
}

}  // namespace pellora::platform
