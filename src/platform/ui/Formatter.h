#pragma once
// What a text field asks while the user types: whether the text may stand. A refused edit is not
// made, so the field keeps its text and caret.
#include <optional>
#include <string>

namespace pellora::platform {

class Formatter {
 public:
  virtual ~Formatter() = default;
  // The platform's own answer lets every text stand.
  virtual bool isPartialStringValid(const std::string& /*partial*/, std::string* /*newEditingString*/,
                                    std::string* /*errorDescription*/) const {
    return true;
  }
};

// Numbers in a field: the bounds and whether fractions may be typed, kept for the field's owner.
class NumberInputFormatter : public Formatter {
 public:
  std::optional<long long> minimum() const { return minimum_; }
  void setMinimum(std::optional<long long> minimum) { minimum_ = minimum; }
  std::optional<long long> maximum() const { return maximum_; }
  void setMaximum(std::optional<long long> maximum) { maximum_ = maximum; }
  bool allowsFloats() const { return allowsFloats_; }
  void setAllowsFloats(bool allows) { allowsFloats_ = allows; }

 private:
  std::optional<long long> minimum_;
  std::optional<long long> maximum_;
  bool allowsFloats_ = true;
};

}  // namespace pellora::platform
