#pragma once
// A fragment that hides itself according to user-defaults keys: once installed in its stack it
// registers the keys' defaults, observes them, and on every change asks its expression whether to
// hide (visibility priority "not visible") or show (must hold).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/bricks/FragmentWall.h"
#include "toolkit/variables/KVOResponder.h"

namespace pellora {

class HideableFragmentWall : public FragmentWall {
 public:
  using ShouldHideExpression = std::function<bool(const std::vector<std::string>& storageKeys)>;
  // The default expression: never hide.
  static bool NeverHide(const std::vector<std::string>&) { return false; }

  using FragmentWall::FragmentWall;
  std::string_view className() const override { return "HideableFragmentWall"; }

  std::vector<std::string> storageKeys;
  // Reads what it needs (typically the Bool values stored under the keys) itself.
  ShouldHideExpression shouldHideExpression = NeverHide;
  // Set by install; none once the stack is gone.
  FragmentStackView* parentStackView() const;
  // One per key: the default to register, or none.
  std::vector<std::optional<bool>> initialValues;
  const std::vector<std::unique_ptr<KVOResponder>>& kvoResponders() const { return kvoResponders_; }

  // Registers the defaults, observes every key, and hides the fragment now if the expression says so.
  void install(FragmentStackView& parentStackView) override;

 private:
  void update();

  std::weak_ptr<platform::View> parentStackView_;
  std::vector<std::unique_ptr<KVOResponder>> kvoResponders_;
};

}  // namespace pellora
