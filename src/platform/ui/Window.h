#pragma once
// A window as the view tree sees it: a title and a content view whose frame the window manages.
// The backend shows it and reports size changes through setContentSize.
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace pellora::platform {

class View;

class Window {
 public:
  explicit Window(Size contentSize = Size());
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  View* contentView() const { return contentView_.get(); }
  // The view fills the content area; its frame follows the window's size.
  void setContentView(std::shared_ptr<View> view);
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  // Lays the content view's tree out.
  void layoutIfNeeded();

 private:
  std::shared_ptr<View> contentView_;
  Size contentSize_;
  std::string title_;
};

}  // namespace pellora::platform
