/*
 * Renders a directive for the build log as its kind name, followed by its tags' descriptions in
 * parentheses only when it has tags.
 */
#include "toolkit/bricks/BuildDirective.h"

namespace pellora {

std::string BuildDirective::description() const {
  std::string text(directiveName());
  if (tags.empty()) return text;
  text += "(tags:";
  for (const auto& tag : tags) text += " " + tag->description();
  return text + ")";
}

}  // namespace pellora
