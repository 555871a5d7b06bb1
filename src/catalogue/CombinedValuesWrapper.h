#pragma once
// One key's value over several files: the one value they share, their different values in the
// order first met, no value at all, or still waiting for a file's value. `someMissing` tells
// that some file has no value beside those that have one. Values of a numeric key (ending in "#")
// differ only as numbers (coordinates as shown); the text first met stands for its number.
#include <string>
#include <variant>
#include <vector>

namespace pellora {

struct CombinedValuesWrapper {
  struct SingleValue {
    std::string value;
    bool someMissing = false;
    bool operator==(const SingleValue&) const = default;
  };
  struct MultipleValues {
    std::vector<std::string> values;  // two or more, distinct
    bool someMissing = false;
    bool operator==(const MultipleValues&) const = default;
  };
  struct NoValue {
    bool operator==(const NoValue&) const = default;
  };
  struct Waiting {
    bool operator==(const Waiting&) const = default;
  };

  using Case = std::variant<SingleValue, MultipleValues, NoValue, Waiting>;

  CombinedValuesWrapper(SingleValue single) : value(std::move(single)) {}
  CombinedValuesWrapper(MultipleValues multiple) : value(std::move(multiple)) {}
  CombinedValuesWrapper(NoValue none) : value(none) {}
  CombinedValuesWrapper(Waiting waiting) : value(waiting) {}

  template <class Kind>
  const Kind* get() const {
    return std::get_if<Kind>(&value);
  }
  bool operator==(const CombinedValuesWrapper&) const = default;

  Case value;
};

}  // namespace pellora
