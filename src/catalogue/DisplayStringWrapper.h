#pragma once
// A value as a table or the info pane shows it: present with its text, being read, or absent.
// Ordered absent first, then waiting, then present values by their text (case-sensitive, bytewise).
#include <compare>
#include <string>
#include <variant>

namespace pellora {

struct DisplayStringWrapper {
  struct Present {
    std::string text;
    auto operator<=>(const Present&) const = default;
  };
  struct Waiting {
    auto operator<=>(const Waiting&) const = default;
  };
  struct NotPresent {
    auto operator<=>(const NotPresent&) const = default;
  };

  // The alternatives stand in their order, so the variant's own ordering is the one above.
  using Case = std::variant<NotPresent, Waiting, Present>;

  DisplayStringWrapper() = default;
  DisplayStringWrapper(Present present) : value(std::move(present)) {}
  DisplayStringWrapper(Waiting waiting) : value(waiting) {}
  DisplayStringWrapper(NotPresent notPresent) : value(notPresent) {}

  bool isPresent() const { return std::holds_alternative<Present>(value); }
  bool isWaiting() const { return std::holds_alternative<Waiting>(value); }
  bool isNotPresent() const { return std::holds_alternative<NotPresent>(value); }
  // The text of a present value; nothing otherwise.
  const std::string* text() const {
    const auto* present = std::get_if<Present>(&value);
    return present ? &present->text : nullptr;
  }

  auto operator<=>(const DisplayStringWrapper&) const = default;

  Case value = NotPresent{};
};

}  // namespace pellora
