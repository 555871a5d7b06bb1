#pragma once
// One page of a tab view: an identifier, a label and the view shown while the page is selected
// (an empty view until another is set).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace pellora::platform {

class TabView;
class View;

class TabViewItem {
 public:
  using Identifier = std::variant<std::monostate, std::int64_t, std::string>;

  explicit TabViewItem(Identifier identifier = {});

  const Identifier& identifier() const { return identifier_; }
  void setIdentifier(Identifier identifier) { identifier_ = std::move(identifier); }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  View* view() const { return view_.get(); }
  void setView(std::shared_ptr<View> view);
  TabView* tabView() const { return tabView_; }

 private:
  friend class TabView;
  Identifier identifier_;
  std::string label_;
  std::shared_ptr<View> view_;
  TabView* tabView_ = nullptr;
};

}  // namespace pellora::platform
