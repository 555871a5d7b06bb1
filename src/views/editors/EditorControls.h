#pragma once
// The pieces the location editors share: their label, Apply and reset buttons, a small symbol
// button, named colours with their fallback, the colours of text on the parameter wall they sit
// on, and the constraints they lay out with.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/LayoutConstraint.h"

namespace pellora {

class PushButtonBrick;
class SingleLineLabel;

namespace editorControls {

// The label and secondary label colours on the parameter wall's fixed ground, in either appearance.
platform::Color labelColor();
platform::Color secondaryLabelColor();
// The editor's label, right-aligned.
std::shared_ptr<SingleLineLabel> fieldLabel(const std::string& text);
// "Apply", mini size.
std::shared_ptr<PushButtonBrick> applyButton(std::function<void()> action);
// A small borderless button showing a system symbol in the label colour.
std::shared_ptr<PushButtonBrick> symbolButton(const std::string& symbol, const std::string& description,
                                              std::function<void()> action);
// The refresh symbol that puts back the values on disk.
std::shared_ptr<PushButtonBrick> resetButton(std::function<void()> action);
// A named colour of the resources; the system blue when they lack it.
platform::Color namedColor(const std::string& name);
// Activates the constraints at the editors' priority (750).
void activate(const std::vector<platform::LayoutConstraintPtr>& constraints);

}  // namespace editorControls
}  // namespace pellora
