#pragma once
// The occasions on which an application may show news; declared in the description, acted on by nothing.
#include <optional>
#include <string_view>

namespace pellora {

enum class NewsTrigger { launch, postUpdate, finishedProcessing };

constexpr std::string_view rawValue(NewsTrigger trigger) {
  switch (trigger) {
    case NewsTrigger::launch:
      return "launch";
    case NewsTrigger::postUpdate:
      return "post_update";
    case NewsTrigger::finishedProcessing:
      return "finished_processing";
  }
  return {};
}

constexpr std::optional<NewsTrigger> newsTriggerFromRawValue(std::string_view raw) {
  for (NewsTrigger trigger : {NewsTrigger::launch, NewsTrigger::postUpdate, NewsTrigger::finishedProcessing}) {
    if (rawValue(trigger) == raw) return trigger;
  }
  return std::nullopt;
}

}  // namespace pellora
