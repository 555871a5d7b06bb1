/*
 * Builds a window holding a table of sample controls: one row per entry of rows(), with a name
 * column and then the same control made at regular, small and mini size. Each Row's make callback
 * builds a fresh control for a size, and makeControlGallery sets that size and adds the control to
 * the gallery. addRow places every cell with layout constraints against a spacer row view,
 * chaining each row below the previous one. The window is resized to fit the laid-out content at
 * the end.
 */
#include "gallery/ControlGallery.h"

#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/ProgressIndicator.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"

namespace pellora::gallery {

using namespace platform;

namespace {
// Layout in points: the name column, each of the three size columns, the pinned width of
// fixedWidth controls, and the outer margin. Cells start at 16 + 120 + 210·i, which gives 136, 346
// and 556.
constexpr double nameColumnWidth = 120;
constexpr double columnWidth = 210;
constexpr double fieldWidth = 180;
constexpr double margin = 16;

// A text field turned into a static, transparent label. Bold uses a fixed 13-point bold system
// font whatever the control size.
std::shared_ptr<TextField> label(const std::string& text, bool bold = false) {
  auto field = std::make_shared<TextField>();
  field->setEditable(false);
  field->setSelectable(false);
  field->setBezeled(false);
  field->setDrawsBackground(false);
  field->setStringValue(text);
  if (bold) field->setFont(Font::boldSystemFont(13));
  return field;
}

// State defaults to off, so only callers that pass on or mixed show a set button.
std::shared_ptr<Button> button(ButtonType type, const std::string& title, ControlStateValue state = ControlStateValue::off) {
  auto made = std::make_shared<Button>();
  made->setButtonType(type);
  made->setTitle(title);
  made->setState(state);
  return made;
}

// A pop-up gets the four place names with the second one, City, selected. A pull-down gets an
// extra Actions item in front of them and no selection.
std::shared_ptr<PopUpButton> popUp(bool pullsDown) {
  auto made = std::make_shared<PopUpButton>(Rect(), pullsDown);
  if (pullsDown) made->addItem("Actions");
  for (const char* title : {"Sub-Location", "City", "Province", "Country"}) made->addItem(title);
  if (!pullsDown) made->selectItemAtIndex(1);
  return made;
}

// Works for any control type with setStringValue and setPlaceholderString; with no placeholder
// given, an empty one is set.
template <typename Field>
std::shared_ptr<Field> field(const std::string& text, const std::string& placeholder = {}) {
  auto made = std::make_shared<Field>();
  made->setStringValue(text);
  made->setPlaceholderString(placeholder);
  return made;
}

// A symbol as large as the text of the control size it stands in.
ImagePtr symbolFor(const std::string& name, ControlSize size) {
  SymbolConfiguration configuration;
  // The point size follows the control size, so the same symbol is drawn smaller in the small and
  // mini columns.
  configuration.pointSize = Font::systemFontSize(size);
  return systemSymbolImage(name, name, configuration);
}

// A button showing only a symbol: borderless, or on a bezel of the given style.
std::shared_ptr<Button> symbolButton(const std::string& symbol, ControlSize size, std::optional<BezelStyle> bezel) {
  // Starts as an untitled momentary push button; callers such as toggle change the type
  // afterwards.
  auto made = button(ButtonType::momentaryPushIn, "");
  made->setImage(symbolFor(symbol, size));
  made->setImagePosition(ImagePosition::imageOnly);
  // No bezel means no border at all; a bezel both turns the border on and picks its style.
  made->setBordered(bezel.has_value());
  if (bezel) made->setBezelStyle(*bezel);
  return made;
}

std::shared_ptr<Button> toggle(ButtonType type, const std::string& symbol, ControlSize size, ControlStateValue state) {
  // Always on a textured rounded bezel. The type and state given replace the momentary push-in
  // type that symbolButton set.
  auto made = symbolButton(symbol, size, BezelStyle::texturedRounded);
  made->setButtonType(type);
  made->setState(state);
  return made;
}

std::shared_ptr<SegmentedControl> segments(const std::vector<std::string>& labels) {
  auto made = std::make_shared<SegmentedControl>();
  // The segment count comes from the labels, so each label gets its own segment, and the first
  // segment is selected.
  made->setSegmentCount(static_cast<int>(labels.size()));
  for (int i = 0; i < made->segmentCount(); ++i) made->setLabel(labels[static_cast<std::size_t>(i)], i);
  made->setSelectedSegment(0);
  return made;
}

// A tag name with its abbreviation in small grey type after it.
AttributedString tagWithAbbreviation(ControlSize size) {
  AttributedString text("Sub-location", Font::systemFont(size));
  // The abbreviation stays at 8 points for every control size, while the name follows the size.
  text.append(" SL", Font::systemFont(8), Color::grayColor());
  return text;
}

// One gallery line. make is called three times, once per size, and must return a new control each
// time because every result is placed separately.
struct Row {
  std::string name;
  std::function<std::shared_ptr<Control>(ControlSize)> make;
  // Controls that take their width from layout get the column's width.
  bool fixedWidth = false;
};

std::vector<Row> rows() {
  // Listed in display order, top to bottom; a trailing true marks controls pinned to a fixed
  // width. Callbacks that ignore the size still get it set on their control by the caller.
  return {
      {"Push button", [](ControlSize) { return button(ButtonType::momentaryPushIn, "Apply"); }},
      {"Longer title", [](ControlSize) { return button(ButtonType::momentaryPushIn, "Copy Coordinates"); }},
      {"Disabled", [](ControlSize) {
         auto disabled = button(ButtonType::momentaryPushIn, "Remove");
         disabled->setEnabled(false);
         return disabled;
       }},
      {"With a symbol", [](ControlSize size) {
         auto symbol = button(ButtonType::momentaryPushIn, "Delete");
         symbol->setImage(symbolFor("trash", size));
         return symbol;
       }},
      {"Help button", [](ControlSize) {
         auto help = button(ButtonType::momentaryPushIn, "");
         help->setBezelStyle(BezelStyle::helpButton);
         return help;
       }},
      {"Disclosure", [](ControlSize) {
         auto disclosure = button(ButtonType::momentaryPushIn, "");
         disclosure->setBezelStyle(BezelStyle::pushDisclosure);
         return disclosure;
       }},
      {"Borderless", [](ControlSize size) { return symbolButton("clipboard", size, std::nullopt); }},
      {"Borderless title", [](ControlSize) {
         auto reset = button(ButtonType::momentaryChange, "Reset");
         reset->setBordered(false);
         return reset;
       }},
      {"Toggle on", [](ControlSize size) { return toggle(ButtonType::pushOnPushOff, "cursorarrow", size, ControlStateValue::on); }},
      {"Toggle off", [](ControlSize size) { return toggle(ButtonType::onOff, "selection.pin.in.out", size, ControlStateValue::off); }},
      {"Textured", [](ControlSize) {
         // The title is a single minus sign character.
         auto zoom = button(ButtonType::momentaryPushIn, "\u2212");
         zoom->setBezelStyle(BezelStyle::texturedRounded);
         return zoom;
       }},
      {"Disabled toggle", [](ControlSize size) {
         auto off = toggle(ButtonType::pushOnPushOff, "mappin", size, ControlStateValue::on);
         off->setEnabled(false);
         return off;
       }},
      {"Circular", [](ControlSize size) { return symbolButton("chevron.left", size, BezelStyle::circular); }},
      {"Tinted circular", [](ControlSize size) {
         auto tinted = symbolButton("square.grid.2x2", size, BezelStyle::circular);
         tinted->setContentTintColor(Color::controlAccentColor());
         return tinted;
       }},
      {"Check box", [](ControlSize) { return button(ButtonType::switchButton, "Process subfolders", ControlStateValue::on); }},
      {"Mixed state", [](ControlSize) { return button(ButtonType::switchButton, "Some selected", ControlStateValue::mixed); }},
      {"Switch", [](ControlSize) {
         auto on = std::make_shared<Switch>();
         on->setState(ControlStateValue::on);
         return on;
       }},
      {"Colour well", [](ControlSize) {
         auto well = std::make_shared<ColorWell>();
         well->setColor(Color{0.16, 0.5, 0.73, 1});
         return well;
       }},
      {"Radio button", [](ControlSize) { return button(ButtonType::radio, "Overwrite", ControlStateValue::on); }},
      {"Text field", [](ControlSize) { return field<TextField>("Lisbon"); }, true},
      {"Placeholder", [](ControlSize) { return field<TextField>("", "Sub-location"); }, true},
      {"Secure field", [](ControlSize) { return field<SecureTextField>("secret"); }, true},
      {"Search field", [](ControlSize) { return field<SearchField>("", "Search"); }, true},
      {"Pop-up button", [](ControlSize) { return popUp(false); }},
      {"Pull-down button", [](ControlSize) { return popUp(true); }},
      {"Combo box", [](ControlSize) {
         auto combo = field<ComboBox>("Portugal");
         for (const char* item : {"Portugal", "Spain", "France"}) combo->addItem(item);
         return combo;
       }, true},
      {"Segmented", [](ControlSize) {
         auto segmented = std::make_shared<SegmentedControl>();
         // Built by hand rather than through segments() so that the second segment, Map, starts
         // selected.
         segmented->setSegmentCount(3);
         const char* labels[] = {"Items", "Map", "Both"};
         for (int i = 0; i < 3; ++i) segmented->setLabel(labels[i], i);
         segmented->setSelectedSegment(1);
         return segmented;
       }},
      {"With symbols", [](ControlSize size) {
         auto segmented = std::make_shared<SegmentedControl>();
         segmented->setSegmentCount(2);
         segmented->setImage(symbolFor("square.grid.2x2", size), 0);
         segmented->setImage(symbolFor("mappin", size), 1);
         segmented->setSelectedSegment(0);
         return segmented;
       }},
      {"Small square", [](ControlSize) {
         auto square = segments({"Location", "GPS", "All"});
         square->setSegmentStyle(SegmentStyle::smallSquare);
         square->setToolTip("Location tags", 0);
         square->setToolTip("GPS tags", 1);
         square->setToolTip("Every tag", 2);
         return square;
       }},
      {"Dark segments", [](ControlSize) {
         auto dark = segments({"Items", "Map", "Combined"});
         dark->setAppearance(AppearanceName::dark);
         return dark;
       }},
      {"Scaled images", [](ControlSize size) {
         // Two untitled segments whose content is only images.
         auto scaled = segments({"", ""});
         // Larger than the line: shrunk to it, or shown at its own size.
         SymbolConfiguration large;
         large.pointSize = 26;
         scaled->setImage(systemSymbolImage("rectangle.split.2x1", "Combined", large), 0);
         scaled->setImage(symbolFor("square.grid.2x2", size), 1);
         // Only the second segment turns scaling off; the 26-point image in the first keeps the
         // default scaling.
         scaled->setImageScaling(ImageScaling::none, 1);
         return scaled;
       }},
      {"Slider", [](ControlSize) {
         auto slider = std::make_shared<Slider>();
         slider->setDoubleValue(0.35);
         return slider;
       }, true},
      {"Stepper", [](ControlSize) { return std::make_shared<Stepper>(); }},
      {"Date picker", [](ControlSize) {
         auto picker = std::make_shared<DatePicker>();
         picker->setDateValue(Date::fromUnixSeconds(1718000000));
         return picker;
       }},
      {"Progress", [](ControlSize) {
         auto progress = std::make_shared<ProgressIndicator>();
         progress->setDoubleValue(60);
         return progress;
       }, true},
      {"Spinner", [](ControlSize) {
         auto spinner = std::make_shared<ProgressIndicator>();
         spinner->setStyle(ProgressIndicatorStyle::spinning);
         // Animation is started here, before the spinner is placed.
         spinner->startAnimation();
         return spinner;
       }},
      {"Label", [](ControlSize) { return label("Coordinates"); }},
      {"Coloured label", [](ControlSize) {
         auto waiting = label("waiting\u2026");
         waiting->setTextColor(Color::systemOrangeColor());
         return waiting;
       }},
      {"Attributed label", [](ControlSize size) {
         auto tag = label("");
         tag->setAttributedStringValue(tagWithAbbreviation(size));
         return tag;
       }},
      {"Rounded field", [](ControlSize) {
         auto rounded = field<TextField>("Paris");
         rounded->setBezelStyle(TextFieldBezelStyle::rounded);
         rounded->setTextColor(Color::systemBlueColor());
         return rounded;
       }, true},
      {"Field, no fill", [](ControlSize) {
         auto clear = field<TextField>("48.8566");
         clear->setBordered(true);
         clear->setBezeled(false);
         clear->setDrawsBackground(false);
         return clear;
       }, true},
  };
}

// Adds view to content, not to row: row is an invisible guide that the view is centred on and kept
// inside vertically. The view's left edge sits at the given offset, and its right edge stays at
// least the margin inside the content. The view must already be owned by a shared_ptr, since
// content keeps what shared_from_this returns; this is what keeps the temporary label from addRow
// alive.
void place(View& content, View& view, View& row, double left) {
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
  content.addSubview(view.shared_from_this());
  content.addConstraints({
      view.leftAnchor().constraintEqualTo(content.leftAnchor(), left),
      view.centerYAnchor().constraintEqualTo(row.centerYAnchor()),
      view.topAnchor().constraintGreaterThanOrEqualTo(row.topAnchor()),
      view.bottomAnchor().constraintLessThanOrEqualTo(row.bottomAnchor()),
      view.rightAnchor().constraintLessThanOrEqualTo(content.rightAnchor(), -margin),
  });
}
}  // namespace

ControlGallery makeControlGallery() {
  ControlGallery gallery;
  const auto all = rows();
  // The first size is only a starting point: 16·2 + 120 + 3·210 = 782 wide, and 40 points per row
  // plus one for the header. setContentSize replaces it with the fitted size once all constraints
  // are in.
  gallery.window = std::make_unique<Window>(Size{margin * 2 + nameColumnWidth + 3 * columnWidth, 40.0 * (all.size() + 1)});
  gallery.window->setTitle("Pellora controls");
  View& content = *gallery.window->contentView();

  // The last row added, so each new row can hang below it. The header row sets it, so it is never
  // null when the bottom is pinned.
  std::shared_ptr<View> previous;
  auto addRow = [&](const std::string& name, const std::vector<std::shared_ptr<View>>& cells) {
    auto row = std::make_shared<View>();
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    content.addSubview(row);
    // Rows span the full width; the first sits a margin below the top, and each later one sits 6
    // points below the one before.
    content.addConstraints({
        row->leftAnchor().constraintEqualTo(content.leftAnchor()),
        row->rightAnchor().constraintEqualTo(content.rightAnchor()),
        previous ? row->topAnchor().constraintEqualTo(previous->bottomAnchor(), 6)
                 : row->topAnchor().constraintEqualTo(content.topAnchor(), margin),
    });
    // As low as its tallest control lets it be.
    auto shrink = row->heightAnchor().constraintEqualToConstant(0);
    // At priority 1 this yields to the required top and bottom bounds that place() gives each
    // control, so it only pulls the height down to them.
    shrink->setPriority(1);
    shrink->setActive(true);
    place(content, *label(name), *row, margin);
    // Cells go into the size columns left to right, in the order given.
    for (std::size_t i = 0; i < cells.size(); ++i) place(content, *cells[i], *row, margin + nameColumnWidth + columnWidth * i);
    previous = row;
  };

  // A header row of bold titles. These labels, like the row names, are not added to
  // gallery.controls.
  addRow("", {label("Regular", true), label("Small", true), label("Mini", true)});
  for (const auto& row : all) {
    std::vector<std::shared_ptr<View>> cells;
    for (ControlSize size : {ControlSize::regular, ControlSize::small, ControlSize::mini}) {
      // The size is handed to make for symbol sizing and then also set on the control itself.
      auto control = row.make(size);
      control->setControlSize(size);
      // Placed by constraints: its frame (still empty) must not hold against its width.
      control->setTranslatesAutoresizingMaskIntoConstraints(false);
      // Pinned to fieldWidth, 180 points, which is narrower than the 210-point column.
      if (row.fixedWidth) control->widthAnchor().constraintEqualToConstant(fieldWidth)->setActive(true);
      gallery.controls.push_back(control);
      cells.push_back(control);
    }
    addRow(row.name, cells);
  }
  // Closing the chain at the bottom lets fittingSize compute a height from all rows.
  content.addConstraint(previous->bottomAnchor().constraintEqualTo(content.bottomAnchor(), -margin));
  gallery.window->setContentSize(content.fittingSize());
  return gallery;
}

}  // namespace pellora::gallery
