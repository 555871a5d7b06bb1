#pragma once
// Values attached to views from outside, keyed by the view's identity and held only while the
// view lives: an entry whose view has been freed counts as absent and is dropped.
#include <memory>
#include <unordered_map>

#include "platform/ui/View.h"

namespace pellora {

template <class Value>
class ViewAssociations {
 public:
  // The value attached to the view, or null.
  Value* find(const platform::View& view) {
    const auto it = entries_.find(&view);
    if (it == entries_.end()) return nullptr;
    if (it->second.view.expired()) {
      entries_.erase(it);
      return nullptr;
    }
    return &it->second.value;
  }

  // The view's value, made empty when there was none. The view must be owned by a shared_ptr.
  Value& at(platform::View& view) {
    if (Value* value = find(view)) return *value;
    purge();
    auto& entry = entries_[&view];
    entry.view = view.weak_from_this();
    entry.value = Value();
    return entry.value;
  }

  void set(platform::View& view, Value value) { at(view) = std::move(value); }

 private:
  struct Entry {
    std::weak_ptr<platform::View> view;
    Value value;
  };

  // Drops the entries of freed views once the table has grown since the last sweep.
  void purge() {
    if (entries_.size() < sweepAt_) return;
    std::erase_if(entries_, [](const auto& entry) { return entry.second.view.expired(); });
    sweepAt_ = entries_.size() * 2 + 64;
  }

  std::unordered_map<const platform::View*, Entry> entries_;
  std::size_t sweepAt_ = 64;
};

}  // namespace pellora
