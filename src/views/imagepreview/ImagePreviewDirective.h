/*
 * Declares a directive that places an image preview in a declarative view tree. The directive
 * keeps its configuration and both optional variables as const members, set once by make. Each
 * buildLeaf passes them to a new ImagePreviewView and ImagePreviewBinding. The binding then hands
 * the variables to the view when the tree activates it.
 */
#pragma once
// Places an image preview in a declarative view tree, bound to a variable of file paths and,
// optionally, to one of the selected index.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/variables/AnyReadWriteVariable.h"
#include "views/imagepreview/ImagePreviewBinding.h"
#include "views/imagepreview/ImagePreviewConfiguration.h"
#include "views/imagepreview/ImagePreviewView.h"

namespace pellora::BuildDirectivesNamespace {

class ImagePreview : public LeafCreatingBuildDirective,
                     public BuildDirectiveModifiers<ImagePreview, views::ImagePreviewView, views::ImagePreviewBinding,
                                                    DirectiveSemantics::reference> {
 public:
  ImagePreview(views::ImagePreviewConfiguration configuration,
               std::optional<AnyReadWriteVariable<std::vector<std::string>>> pathsVariable,
               std::optional<AnyReadWriteVariable<long>> selectionVariable)
      : configuration(configuration), pathsVariable(std::move(pathsVariable)),
        selectionVariable(std::move(selectionVariable)) {}
  // Both variables default to none, so a preview can be placed with paths alone, or with neither,
  // and bound later.
  static std::shared_ptr<ImagePreview> make(
      views::ImagePreviewConfiguration configuration,
      std::optional<AnyReadWriteVariable<std::vector<std::string>>> pathsVariable = std::nullopt,
      std::optional<AnyReadWriteVariable<long>> selectionVariable = std::nullopt) {
    return std::make_shared<ImagePreview>(configuration, std::move(pathsVariable), std::move(selectionVariable));
  }

  const views::ImagePreviewConfiguration configuration;
  // If left empty, buildLeaf binds no paths, and the binding passes nothing to the view on
  // activation.
  const std::optional<AnyReadWriteVariable<std::vector<std::string>>> pathsVariable;
  // If left empty, the view applies selection changes itself instead of writing them to a
  // variable.
  const std::optional<AnyReadWriteVariable<long>> selectionVariable;

  BuiltView buildLeaf() override;

 protected:
  // The name this directive reports through its base class.
  std::string_view directiveName() const override { return "ImagePreview"; }
};

}  // namespace pellora::BuildDirectivesNamespace
