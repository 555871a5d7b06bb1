#pragma once
// A name that the build pipeline attaches to a built view. Tags compare, hash and order by their
// description, but a lookup finds only the view carrying the very tag object asked for.
#include <functional>
#include <memory>
#include <string>

namespace pellora {

class LayoutTag;
using LayoutTagPtr = std::shared_ptr<const LayoutTag>;

class LayoutTag {
 public:
  static LayoutTagPtr make(std::string description) { return std::make_shared<const LayoutTag>(std::move(description)); }
  explicit LayoutTag(std::string description) : description_(std::move(description)) {}

  const std::string& description() const { return description_; }

  friend bool operator==(const LayoutTag& a, const LayoutTag& b) { return a.description_ == b.description_; }
  friend bool operator<(const LayoutTag& a, const LayoutTag& b) { return a.description_ < b.description_; }

 private:
  std::string description_;
};

// Hashing and ordering of tag pointers by description, for maps keyed by tag.
struct LayoutTagHash {
  std::size_t operator()(const LayoutTagPtr& tag) const { return std::hash<std::string>()(tag->description()); }
};
struct LayoutTagEqual {
  bool operator()(const LayoutTagPtr& a, const LayoutTagPtr& b) const { return *a == *b; }
};
struct LayoutTagLess {
  bool operator()(const LayoutTagPtr& a, const LayoutTagPtr& b) const { return *a < *b; }
};

}  // namespace pellora
