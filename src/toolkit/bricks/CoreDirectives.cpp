/*
 * Builds the views behind the core directives. The walls return a new wall with no binding. The
 * fragment wall also adds its installation decorator when constructed. The divider is a separator
 * box.
 */
#include "toolkit/bricks/CoreDirectives.h"

namespace pellora::BuildDirectivesNamespace {

// Each call makes a new decorator, run in the build-and-layout phase, so each fragment wall holds
// one of its own.
DecoratorPtr fragmentInstallation() {
  return std::make_shared<CodeBlockDecorator>(CodeExecutionPhase::buildAndLayout,
                                              std::make_shared<FragmentInstallationExecutable>());
}

BuiltView Wall::buildContainer() { return {nullptr, std::make_shared<pellora::Wall>()}; }

FragmentWall::FragmentWall(ChildDirectives children) {
  buildDirectives = std::move(children);
  decorators.push_back(fragmentInstallation());
}

BuiltView FragmentWall::buildContainer() {
  platform::debugLog("FragmentWall buildContainer");
  return {nullptr, std::make_shared<pellora::FragmentWall>()};
}

// A plain box of the separator type, placed by constraints only.
BuiltView HorizontalDivider::buildLeaf() {
  auto box = std::make_shared<platform::Box>();
  box->setTranslatesAutoresizingMaskIntoConstraints(false);
  box->setBoxType(platform::BoxType::separator);
  return {nullptr, box};
}

}  // namespace pellora::BuildDirectivesNamespace
