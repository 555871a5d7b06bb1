#include "platform/ui/Window.h"

#include "platform/ui/View.h"

namespace pellora::platform {

Window::Window(Size contentSize) : contentSize_(contentSize) { setContentView(std::make_shared<View>()); }

Window::~Window() {
  if (contentView_ != nullptr) contentView_->window_ = nullptr;
}

void Window::setContentView(std::shared_ptr<View> view) {
  if (contentView_ != nullptr) contentView_->window_ = nullptr;
  contentView_ = std::move(view);
  if (contentView_ == nullptr) return;
  contentView_->removeFromSuperview();
  contentView_->window_ = this;
  contentView_->setTranslatesAutoresizingMaskIntoConstraints(true);
  contentView_->setFrame(Rect(Point(), contentSize_));
}

void Window::setContentSize(Size size) {
  contentSize_ = size;
  if (contentView_ != nullptr) contentView_->setFrame(Rect(Point(), size));
}

void Window::layoutIfNeeded() {
  if (contentView_ != nullptr) contentView_->layoutSubtreeIfNeeded();
}

}  // namespace pellora::platform
