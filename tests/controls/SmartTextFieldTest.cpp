// The smart text field: the closures each user action reaches, the keys they may take over, the
// layer border, and the bound fields writing their variables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Window.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/TextFieldDirectives.h"

using namespace pellora;
using platform::TextCommand;
using platform::TextMovement;

namespace {
// Gives each test a fresh field whose closures each append a tag to heard, so a test can compare
// the exact order of callbacks that one user action sets off.
struct Recorded {
  std::shared_ptr<SmartTextField> field = std::make_shared<SmartTextField>();
  std::vector<std::string> heard;
  Recorded() {
    field->returnKeyActionFunction = [this] { heard.push_back("return"); };
    field->textChangedAction = [this](const std::string& text) { heard.push_back("text " + text); };
    field->beginEditingActionFunction = [this] { heard.push_back("begin"); };
    // The platform action is what the plain platform field runs on Return; its own tag lets the
    // cases tell it apart from the field's return closure.
    field->setAction([this](platform::Control&) { heard.push_back("platform return"); });
  }
};
}  // namespace

// A default field is single line, selectable and bordered but not bezeled; in single line mode
// only its width has no intrinsic size, and leaving that mode drops the intrinsic height as well.
TEST(SmartTextField, CreatedAsAPlainBorderedSingleLineField) {
  SmartTextField field;
  EXPECT_TRUE(field.usesSingleLineMode());
  EXPECT_TRUE(field.isSelectable());
  EXPECT_TRUE(field.isBordered());
  EXPECT_FALSE(field.isBezeled());
  EXPECT_EQ(field.intrinsicContentSize().width, platform::noIntrinsicMetric);
  field.setUsesSingleLineMode(false);
  EXPECT_EQ(field.intrinsicContentSize(), (platform::Size{platform::noIntrinsicMetric, platform::noIntrinsicMetric}));
}

TEST(SmartTextField, EditingReachesTheClosures) {
  Recorded r;
  // The first edit of a session reports "begin" before its text; later edits report only the text.
  r.field->userEditedText("P");
  r.field->userEditedText("Pa");
  EXPECT_THAT(r.heard, testing::ElementsAre("begin", "text P", "text Pa"));
  r.heard.clear();
  // With this flag each edit runs the return closure before the text-changed closure; "begin" is
  // not heard again because the editing session is still open.
  r.field->callsReturnKeyFunctionOnTextHasChanged = true;
  r.field->userEditedText("Par");
  EXPECT_THAT(r.heard, testing::ElementsAre("return", "text Par"));
}

TEST(SmartTextField, EndOfEditingByMovement) {
  struct Case {
    const char* name;
    TextCommand command;  // insertNewline, insertTab or insertBacktab; cancelOperation: focus went elsewhere
    bool hasReturnClosure;
    // Empty leaves tabBehaviour and backTabBehaviour unset; otherwise both are installed and
    // answer this value.
    std::optional<bool> keyBehaviour;
    bool resigns;
    std::vector<std::string> expected;
  };
  // Return reaches the return closure whenever one is set, resigning or not, and reaches the
  // platform action only without one. Tab and Backtab ask the behaviour first: true takes the key
  // and nothing more is heard, false runs the return closure only if the field resigns. Losing
  // focus runs the return closure only when resigning.
  const std::vector<Case> cases = {
      {"Return with a closure", TextCommand::insertNewline, true, {}, false, {"return"}},
      {"Return with a closure, resigning", TextCommand::insertNewline, true, {}, true, {"return"}},
      {"Return without a closure", TextCommand::insertNewline, false, {}, false, {"platform return"}},
      {"Tab taken", TextCommand::insertTab, true, true, true, {}},
      {"Tab not taken, resigning", TextCommand::insertTab, true, false, true, {"return"}},
      {"Tab without behaviour", TextCommand::insertTab, true, {}, false, {}},
      {"Backtab taken", TextCommand::insertBacktab, true, true, true, {}},
      {"Backtab not taken, resigning", TextCommand::insertBacktab, true, false, true, {"return"}},
      {"focus elsewhere, resigning", TextCommand::cancelOperation, true, {}, true, {"return"}},
      {"focus elsewhere", TextCommand::cancelOperation, true, {}, false, {}},
  };
  for (const Case& c : cases) {
    Recorded r;
    if (!c.hasReturnClosure) r.field->returnKeyActionFunction = nullptr;
    r.field->callsReturnKeyFunctionOnResigningFirstResponder = c.resigns;
    if (c.keyBehaviour) {
      const bool answer = *c.keyBehaviour;
      r.field->tabBehaviour = [&r, answer] { r.heard.push_back("tab"); return answer; };
      r.field->backTabBehaviour = [&r, answer] { r.heard.push_back("backtab"); return answer; };
    }
    // The edit opens an editing session, so each command ends a session in progress; its "begin"
    // and "text x" tags are then cleared.
    r.field->userEditedText("x");
    r.heard.clear();
    // Focus moving elsewhere has no text command of its own, so it is simulated by ending the
    // editing session directly.
    if (c.command == TextCommand::cancelOperation) {
      r.field->editingSessionEnded();
    } else {
      r.field->userCommand(c.command);
    }
    std::vector<std::string> expected = c.expected;
    // The behaviour's tag goes first: "Tab taken" expects just "tab", and "Tab not taken,
    // resigning" expects "tab" then "return".
    if (c.keyBehaviour) expected.insert(expected.begin(), c.command == TextCommand::insertTab ? "tab" : "backtab");
    EXPECT_EQ(r.heard, expected) << c.name;
  }
}

// userCommand tells whether the field took a command or left it to the platform: with no
// behaviour, up is left; a behaviour answering false still leaves it, and only true takes the key.
TEST(SmartTextField, ArrowKeysMayBeTakenOver) {
  Recorded r;
  EXPECT_EQ(r.field->userCommand(TextCommand::moveUp), platform::CommandOutcome::left);
  r.field->upArrowBehaviour = [] { return false; };
  r.field->downArrowBehaviour = [] { return true; };
  EXPECT_EQ(r.field->userCommand(TextCommand::moveUp), platform::CommandOutcome::left) << "reaches the platform";
  EXPECT_EQ(r.field->userCommand(TextCommand::moveDown), platform::CommandOutcome::taken);
}

// Giving a border colour turns on a layer border of width 1; clearing it sets the width back to 0
// and drops the colour, but keeps the layer and its corner radius.
TEST(SmartTextField, LayerBorderComesAndGoes) {
  SmartTextField field;
  field.setLayerBorderColor(platform::Color::black());
  field.setLayerCornerRadius(5);
  ASSERT_NE(field.layer(), nullptr);
  EXPECT_EQ(field.layer()->borderWidth, 1);
  EXPECT_EQ(field.layer()->cornerRadius, 5);
  field.setLayerBorderColor(std::nullopt);
  ASSERT_NE(field.layer(), nullptr) << "the layer stays";
  EXPECT_EQ(field.layer()->borderWidth, 0);
  EXPECT_FALSE(field.layer()->borderColor.has_value());
  EXPECT_EQ(field.layer()->cornerRadius, 5);
}

// Builds a string field and an integer field bound to variables, plus an unbound bezeled small
// field, then checks that values flow both ways once the assembly is active.
TEST(SmartTextField, BoundFieldsWriteTheirVariables) {
  namespace D = BuildDirectivesNamespace;
  auto city = std::make_shared<StraightReadWriteVariable<std::string>>("Paris");
  auto count = std::make_shared<StraightReadWriteVariable<long long>>(3);
  const auto assembly = build({D::StringInputField::make(city), D::IntegerInputField::make(count),
                               bezeled(D::UnboundTextField::make())->small()});
  auto& cityField = static_cast<SmartTextField&>(*assembly->views[0]);
  auto& countField = static_cast<IntegerTextField&>(*assembly->views[1]);
  auto& unbound = static_cast<SmartTextField&>(*assembly->views[2]);
  EXPECT_TRUE(unbound.isBezeled());
  // small gives the font size 11, against 13 for a field built without it.
  EXPECT_EQ(unbound.font().pointSize, 11);
  EXPECT_EQ(cityField.font().pointSize, 13);
  std::vector<std::string> order;
  // Reads city inside the closure to show that the variable is already written when the owner's
  // closure runs.
  cityField.returnKeyActionFunction = [&] { order.push_back("owner sees " + city->value()); };
  countField.returnKeyActionFunction = [&] { order.push_back("integer owner"); };
  std::vector<std::string> assigned;
  city->addColdListener([&](const std::string& value) { assigned.push_back(value); });

  assembly->activate();
  EXPECT_EQ(cityField.stringValue(), "Paris");
  EXPECT_EQ(countField.stringValue(), "3");
  cityField.userEditedText("Lyon");
  EXPECT_THAT(assigned, testing::ElementsAre("Lyon")) << "once for the change";
  EXPECT_THAT(order, testing::ElementsAre("owner sees Lyon")) << "the owner's closure runs after the variable";
  // Return writes the field's text to the variable again although it has not changed, so "Lyon" is
  // heard twice.
  cityField.userCommand(TextCommand::insertNewline);
  EXPECT_THAT(assigned, testing::ElementsAre("Lyon", "Lyon"));
  city->setValue("Nice");
  EXPECT_EQ(cityField.stringValue(), "Nice");

  countField.userEditedText("42");
  EXPECT_EQ(count->value(), 42);
  // Text that does not parse as an integer gives the variable 0 while the field keeps what the
  // user typed; only a later write to the variable replaces the text, here with "7".
  countField.userEditedText("-");
  EXPECT_EQ(count->value(), 0);
  EXPECT_EQ(countField.stringValue(), "-") << "the user's partial text stays";
  count->setValue(7);
  EXPECT_EQ(countField.stringValue(), "7");
  // None of the integer field's edits ran the closure set before activation.
  EXPECT_EQ(std::count(order.begin(), order.end(), "integer owner"), 0) << "the integer field's owner closure was replaced";
}
