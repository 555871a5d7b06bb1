/*
 * Keeps one process-wide table of dynamic colours: each row has a name, a light value and a dark
 * value, and a Color carries its 1-based row in dynamicEntry. dynamic() and the colours from
 * colors.json add or overwrite rows by name under the table's mutex. System colours are made once
 * each and then cached by name. resolved() copies a row under the lock and picks its dark or light
 * value from the current appearance, carrying over any alpha change. fromHSB turns hue, saturation
 * and brightness into plain components.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Appearance.h"

namespace pellora::platform {

namespace {
struct Entry {
  std::string name;
  Color light;
  Color dark;
};

// The dynamic colours by row (row n is entry n - 1), and their rows by name.
struct Table {
  // Guards entries, rows and named; dynamic, named, resolved and name all take it before touching
  // them.
  std::mutex mutex;
  std::vector<Entry> entries;
  // Rows start at 1 so that a dynamicEntry of 0 can mean a plain colour. std::less<> lets system()
  // look names up by C string without building a std::string.
  std::map<std::string, std::uint32_t, std::less<>> rows;
  bool namedLoaded = false;
  // Names read from colors.json, mapped to their rows; filled once, on the first Color::named
  // call.
  std::map<std::string, std::uint32_t, std::less<>> named;
};

Table& table() {
  static Table shared;
  return shared;
}

// A name already present keeps its row and gets the new values, so colours made earlier with that
// row show them. A new name is appended and takes the new size as its row: the third entry gets
// row 3.
std::uint32_t addEntry(Table& t, const std::string& name, const Color& light, const Color& dark) {
  if (const auto found = t.rows.find(name); found != t.rows.end()) {
    t.entries[found->second - 1] = Entry{name, light, dark};
    return found->second;
  }
  t.entries.push_back(Entry{name, light, dark});
  const auto row = static_cast<std::uint32_t>(t.entries.size());
  t.rows.emplace(name, row);
  return row;
}

// Stored values are kept plain, so resolving a row never leads on into another row.
Color plain(Color color) {
  color.dynamicEntry = 0;
  return color;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> parseHex(const std::string& text) {
  // Only lengths 7 and 9 pass, meaning '#' plus three or four hex pairs; alpha stays 1 when there
  // are only three.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  double components[4] = {0, 0, 0, 1};
  // Pairs are read while 2 × index + 1 is within the text: 3 pairs for length 7, 4 for length 9.
  for (std::size_t index = 0; index * 2 + 1 < text.size(); ++index) {
    int value = 0;
    for (std::size_t digit = 0; digit < 2; ++digit) {
      const char c = text[1 + index * 2 + digit];
      int nibble;
      if (c >= '0' && c <= '9') nibble = c - '0';
      else if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
      else return std::nullopt;
      value = value * 16 + nibble;
    }
    // Each pair is divided by 255 to fall in 0..1: "80" is 128, which gives about 0.502.
    components[index] = value / 255.0;
  }
  return Color{components[0], components[1], components[2], components[3]};
}

// The resources' colors.json: {"Name": {"light": "#RRGGBB", "dark": "#RRGGBB"}, ...}; a colour
// without a dark value uses its light one.
void loadNamedColors(Table& t) {
  // The flag is set before reading, so a missing or unreadable file is not tried again on later
  // lookups.
  t.namedLoaded = true;
  const auto path = resourcePath("colors", "json");
  if (!path) return;
  std::ifstream file(*path);
  // Parsed without exceptions: bad JSON gives a discarded value, which is not an object and so is
  // logged.
  const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
  if (!document.is_object()) {
    platformLog("The colour table " + path->string() + " cannot be read");
    return;
  }
  for (const auto& item : document.items()) {
    const std::string& name = item.key();
    const nlohmann::json& value = item.value();
    const auto text = [&](const char* key) -> std::string {
      // A missing or non-string field, or an item that is not an object, reads as empty, and
      // parseHex refuses that.
      return value.is_object() && value.contains(key) && value[key].is_string() ? value[key].get<std::string>() : "";
    };
    const auto light = parseHex(text("light"));
    // An empty dark value falls back to the light one; a dark value that is present but malformed
    // fails the whole entry.
    const auto dark = text("dark").empty() ? light : parseHex(text("dark"));
    if (!light || !dark) {
      platformLog("The colour \"" + name + "\" in " + path->string() + " is not a colour");
      continue;
    }
    t.named.emplace(name, addEntry(t, name, *light, *dark));
  }
}

Color system(const char* name, Color light, Color dark) {
  // A separate lock and cache make each system colour's row on its first call and return the same
  // Color after that, so its row is not rewritten each time. Color::dynamic takes the table's own,
  // different mutex inside this lock.
  static std::mutex mutex;
  static std::map<std::string, Color, std::less<>> made;
  std::lock_guard lock(mutex);
  if (const auto found = made.find(name); found != made.end()) return found->second;
  const Color color = Color::dynamic(name, light, dark);
  made.emplace(name, color);
  return color;
}

constexpr Color rgb(double r, double g, double b, double a = 1) { return Color{r, g, b, a}; }
}  // namespace

Color Color::fromHSB(double hue, double saturation, double brightness, double alpha) {
  // Hue is clamped at 0 from below, wrapped into [0, 1) and scaled to six sectors. For example hue
  // 0.5, saturation 1, brightness 1 gives h 3, c 1, x 1 and m 0, so red 0, green 1, blue 1.
  const double h = std::fmod(std::max(0.0, hue), 1.0) * 6;
  const double c = brightness * saturation;
  const double x = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
  const double m = brightness - c;
  double r = 0, g = 0, b = 0;
  // The integer part of h picks the sector; the default case takes h in [5, 6).
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return Color{r + m, g + m, b + m, alpha};
}

Color Color::dynamic(const std::string& name, const Color& light, const Color& dark) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // The returned components hold the light value; only the row number makes the colour dynamic.
  Color color = plain(light);
  color.dynamicEntry = addEntry(t, name, plain(light), plain(dark));
  return color;
}

std::optional<Color> Color::named(const std::string& name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (!t.namedLoaded) loadNamedColors(t);
  const auto found = t.named.find(name);
  if (found == t.named.end()) return std::nullopt;
  Color color = t.entries[found->second - 1].light;
  color.dynamicEntry = found->second;
  return color;
}

Color Color::resolved() const {
  if (dynamicEntry == 0) return *this;
  Table& t = table();
  Entry entry;
  {
    std::lock_guard lock(t.mutex);
    // A row past the end of the table gives back the components as they are, as a plain colour.
    if (dynamicEntry > t.entries.size()) return plain(*this);
    entry = t.entries[dynamicEntry - 1];
  }
  Color value = Appearance::isDark() ? entry.dark : entry.light;
  // An alpha changed from the light value scales the shown value's alpha alike.
  if (alpha != entry.light.alpha) {
    // The shown alpha is scaled by this colour's alpha over the stored light alpha: stored 0.85
    // with this alpha at 0.425 halves the chosen value's alpha. When the stored light alpha is 0,
    // this colour's alpha is used as it is.
    value.alpha = entry.light.alpha > 0 ? value.alpha * alpha / entry.light.alpha : alpha;
  }
  return value;
}

Color Color::withAlphaComponent(double newAlpha) const {
  Color copy = *this;
  copy.alpha = newAlpha;
  return copy;
}

std::string Color::name() const {
  if (dynamicEntry == 0) return {};
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // A row outside the table gives an empty name.
  return dynamicEntry <= t.entries.size() ? t.entries[dynamicEntry - 1].name : std::string();
}

// System colours: values close to the desktop conventions for light and dark themes.
Color Color::labelColor() { return system("labelColor", rgb(0, 0, 0, 0.85), rgb(1, 1, 1, 0.85)); }
Color Color::secondaryLabelColor() { return system("secondaryLabelColor", rgb(0, 0, 0, 0.5), rgb(1, 1, 1, 0.55)); }
Color Color::tertiaryLabelColor() { return system("tertiaryLabelColor", rgb(0, 0, 0, 0.26), rgb(1, 1, 1, 0.25)); }
Color Color::textColor() { return system("textColor", rgb(0, 0, 0), rgb(1, 1, 1)); }
Color Color::textBackgroundColor() { return system("textBackgroundColor", rgb(1, 1, 1), gray(0.118)); }
Color Color::controlBackgroundColor() { return system("controlBackgroundColor", rgb(1, 1, 1), gray(0.118)); }
Color Color::windowBackgroundColor() { return system("windowBackgroundColor", gray(0.925), gray(0.196)); }
Color Color::controlColor() { return system("controlColor", rgb(1, 1, 1), rgb(1, 1, 1, 0.25)); }
Color Color::controlTextColor() { return system("controlTextColor", rgb(0, 0, 0, 0.85), rgb(1, 1, 1, 0.85)); }
Color Color::disabledControlTextColor() {
  return system("disabledControlTextColor", rgb(0, 0, 0, 0.25), rgb(1, 1, 1, 0.25));
}
Color Color::headerTextColor() { return system("headerTextColor", rgb(0, 0, 0, 0.85), rgb(1, 1, 1)); }
Color Color::selectedControlColor() { return system("selectedControlColor", rgb(0.70, 0.84, 1), rgb(0.25, 0.39, 0.55)); }
Color Color::selectedContentBackgroundColor() {
  return system("selectedContentBackgroundColor", rgb(0, 0.39, 0.88), rgb(0, 0.35, 0.82));
}
Color Color::unemphasizedSelectedContentBackgroundColor() {
  return system("unemphasizedSelectedContentBackgroundColor", gray(0.86), gray(0.27));
}
Color Color::separatorColor() { return system("separatorColor", rgb(0, 0, 0, 0.1), rgb(1, 1, 1, 0.1)); }
Color Color::gridColor() { return system("gridColor", gray(0.9), gray(0.1)); }
// This colour has the same value in both appearances but still takes a table row, so it stays
// dynamic.
Color Color::controlShadowColor() { return system("controlShadowColor", gray(0.5), gray(0.5)); }
Color Color::controlAccentColor() { return system("controlAccentColor", rgb(0, 0.48, 1), rgb(0.04, 0.52, 1)); }
Color Color::systemBlueColor() { return system("systemBlueColor", rgb(0, 0.48, 1), rgb(0.04, 0.52, 1)); }
Color Color::systemGreenColor() { return system("systemGreenColor", rgb(0.2, 0.78, 0.35), rgb(0.19, 0.82, 0.35)); }
Color Color::systemOrangeColor() { return system("systemOrangeColor", rgb(1, 0.58, 0), rgb(1, 0.62, 0.04)); }
Color Color::systemYellowColor() { return system("systemYellowColor", rgb(1, 0.8, 0), rgb(1, 0.84, 0.04)); }
Color Color::systemRedColor() { return system("systemRedColor", rgb(1, 0.23, 0.19), rgb(1, 0.27, 0.23)); }
Color Color::systemTealColor() { return system("systemTealColor", rgb(0.35, 0.78, 0.98), rgb(0.39, 0.82, 1)); }
Color Color::systemPurpleColor() { return system("systemPurpleColor", rgb(0.69, 0.32, 0.87), rgb(0.75, 0.35, 0.95)); }
Color Color::systemGrayColor() { return system("systemGrayColor", rgb(0.56, 0.56, 0.58), rgb(0.56, 0.56, 0.58)); }

}  // namespace pellora::platform
