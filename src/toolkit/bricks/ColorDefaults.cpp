/*
 * Writing and reading use the same four names, so a colour comes back exactly as it was written.
 * Reading fails as a whole if any one component is missing or is not a number. A partial
 * dictionary therefore never yields a colour with guessed components.
 */
#include "toolkit/bricks/ColorDefaults.h"

namespace pellora {

using platform::DefaultsValue;

void setColor(platform::UserDefaults& defaults, const platform::Color& color, const std::string& key) {
  defaults.set(key, DefaultsValue::Dictionary{
                        {"red", color.red}, {"green", color.green}, {"blue", color.blue}, {"alpha", color.alpha}});
}

std::optional<platform::Color> color(const platform::UserDefaults& defaults, const std::string& key) {
  const auto stored = defaults.dictionary(key);
  if (!stored) return std::nullopt;
  double components[4];
  const char* names[4] = {"red", "green", "blue", "alpha"};
  for (int index = 0; index < 4; ++index) {
    const auto found = stored->find(names[index]);
    // A missing entry and an entry that asDouble cannot turn into a number are treated alike: both
    // end the read with nothing.
    const auto number = found == stored->end() ? std::nullopt : found->second.asDouble();
    if (!number) return std::nullopt;
    components[index] = *number;
  }
  // The components go to the colour in the order the names array lists them: red, green, blue,
  // alpha.
  return platform::Color{components[0], components[1], components[2], components[3]};
}

}  // namespace pellora
