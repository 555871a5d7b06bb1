#pragma once
// Ties an image preview to a variable of file paths and, optionally, to one of the selected index.
// The variables are handed to the view on activation, once the view tree is built.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/bricks/Binding.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "views/imagepreview/ImagePreviewView.h"

namespace pellora::views {

class ImagePreviewBinding : public Binding {
 public:
  explicit ImagePreviewBinding(const std::shared_ptr<ImagePreviewView>& view) : view_(view) {}

  void bindPaths(AnyReadWriteVariable<std::vector<std::string>> variable) { pathsVariable_ = std::move(variable); }
  void bindSelection(AnyReadWriteVariable<long> variable) { selectionVariable_ = std::move(variable); }
  std::shared_ptr<Binding> activate() override;

  std::shared_ptr<ImagePreviewView> view() const { return view_.lock(); }

 private:
  std::weak_ptr<ImagePreviewView> view_;
  std::optional<AnyReadWriteVariable<std::vector<std::string>>> pathsVariable_;
  std::optional<AnyReadWriteVariable<long>> selectionVariable_;
};

}  // namespace pellora::views
