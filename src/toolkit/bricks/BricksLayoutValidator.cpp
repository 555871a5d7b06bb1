/*
 * Walks a view tree and turns layout problems into issues, keeps those at or above the configured
 * minimum severity and reports them as JSON lines, a boxed text, or both; it can then stop the
 * program on errors. validate runs the constraint-graph pass unless the phase is postLayout and,
 * unless it is postActivate, lays the tree out and runs four geometry checks on each visible view,
 * except those the view is exempted from through a per-view table. Every issue carries a path
 * built from class names, identifiers and child indices. Severities info, warning and error have
 * raw values 0 to 2, which the counting arrays index.
 */
#include "toolkit/bricks/BricksLayoutValidator.h"

#include <array>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/ClipView.h"
#include "toolkit/bricks/ViewAssociations.h"

namespace pellora {

using platform::Orientation;
using platform::Rect;
using platform::View;
using Issue = BricksLayoutValidator::Issue;
using Severity = BricksLayoutValidator::Severity;
using IssueKind = BricksLayoutValidator::IssueKind;

namespace {
ViewAssociations<ValidationExemptions>& exemptionTable() {
  // One exemption table for the whole process, filled by setValidationExemptions.
  static ViewAssociations<ValidationExemptions> table;
  return table;
}

// Serves both rawValue and issueKind, so a kind's text is changed in one place for both
// directions.
const std::array<std::pair<IssueKind, const char*>, 6> kindNames{{
    {IssueKind::ambiguousLayout, "ambiguous_layout"},
    {IssueKind::zeroSize, "zero_size"},
    {IssueKind::outsideBounds, "outside_bounds"},
    {IssueKind::noSizeSource, "no_size_source"},
    {IssueKind::translatesAutoresizingMaskMisuse, "translates_misuse"},
    {IssueKind::excessiveSize, "excessive_size"},
}};

bool isSkipped(std::string_view typeName) {
  // A skipped view is left out together with its whole subtree.
  if (!typeName.empty() && typeName.front() == '_') return true;
  for (std::string_view name :
       {"NSScrollPocket", "NSScrollViewReflectionView", "NSScrollerImp", "NSScrollerImpPair", "BackdropView"})
    if (typeName == name) return true;
  return false;
}

using Visitor = std::function<void(View&, const std::string&)>;

void walkHierarchy(View& view, const std::string& path, const Visitor& visitor) {
  const std::string typeName(view.className());
  if (isSkipped(typeName)) return;
  std::string ownPath;
  if (path.empty()) {
    // The root's path is its class name alone, with no identifier.
    ownPath = typeName;
  } else {
    ownPath = path + "/" + typeName;
    // For example a Button with identifier "ok" at index 0 under a root Wall gets
    // "Wall[0]/Button[ok]", the index coming from the parent's call.
    if (!view.identifier().empty()) ownPath += "[" + view.identifier() + "]";
  }
  visitor(view, ownPath);
  const auto subviews = view.subviews();  // a copy: checks may lay out
  for (std::size_t index = 0; index < subviews.size(); ++index)
    walkHierarchy(*subviews[index], ownPath + "[" + std::to_string(index) + "]", visitor);
}

Issue makeIssue(View& view, const std::string& path, Severity severity, IssueKind kind) {
  // The frame is taken now, so a later layout does not change what the issue reports; details and
  // hints start empty.
  Issue issue{severity, kind, path, std::nullopt, std::string(view.className()), view.frame(), {}, {}};
  if (!view.identifier().empty()) issue.viewIdentifier = view.identifier();
  return issue;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  // Parts joined by ", ": {"horizontal", "vertical"} gives "horizontal, vertical".
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::optional<Issue> checkTranslatesAutoresizingMask(View& view, const std::string& path) {
  if (!view.translatesAutoresizingMaskIntoConstraints()) return std::nullopt;
  bool anyActive = false;
  // Only the view's own constraints are looked at; one active constraint is enough.
  for (const auto& constraint : view.constraints()) anyActive = anyActive || constraint->isActive();
  if (!anyActive) return std::nullopt;
  Issue issue = makeIssue(view, path, Severity::warning, IssueKind::translatesAutoresizingMaskMisuse);
  issue.hints = {"View has translatesAutoresizingMaskIntoConstraints = true but also has active constraints",
                 "This often causes constraint conflicts",
                 "Set translatesAutoresizingMaskIntoConstraints = false for views managed by Auto Layout"};
  return issue;
}

std::optional<Issue> checkAmbiguousLayout(View& view, const std::string& path) {
  if (!view.hasAmbiguousLayout()) return std::nullopt;
  std::vector<std::string> axes;
  // An axis is named only when no constraint affects it at all, so the list can be empty even
  // though the layout is ambiguous.
  if (view.constraintsAffectingLayout(Orientation::horizontal).empty()) axes.push_back("horizontal");
  if (view.constraintsAffectingLayout(Orientation::vertical).empty()) axes.push_back("vertical");
  Issue issue = makeIssue(view, path, Severity::error, IssueKind::ambiguousLayout);
  issue.details["ambiguousAxes"] = axes;
  issue.hints = {"View has ambiguous layout - Auto Layout cannot determine unique position/size",
                 "Add constraints for: " + joined(axes),
                 "Check that translatesAutoresizingMaskIntoConstraints = false"};
  return issue;
}

std::optional<Issue> checkZeroSize(View& view, const std::string& path) {
  const bool zeroWidth = view.frame().width() < 0.5;
  const bool zeroHeight = view.frame().height() < 0.5;
  // Under half a point counts as zero on either axis; clip views are never reported here.
  if ((!zeroWidth && !zeroHeight) || dynamic_cast<platform::ClipView*>(&view)) return std::nullopt;
  Issue issue = makeIssue(view, path, Severity::error, IssueKind::zeroSize);
  issue.details["zeroWidth"] = zeroWidth;
  issue.details["zeroHeight"] = zeroHeight;
  if (zeroHeight) {
    issue.hints.insert(issue.hints.end(),
                       {"View has zero height", "Ensure vertical constraint chain is complete (top + bottom, or explicit height)",
                        "If this is a container, child views need top AND bottom constraints"});
  }
  if (zeroWidth) {
    issue.hints.insert(issue.hints.end(),
                       {"View has zero width", "Ensure horizontal constraint chain is complete (left + right, or explicit width)",
                        "Check if view has intrinsic width or needs explicit width constraint"});
  }
  return issue;
}

std::optional<Issue> checkOutsideBounds(View& view, const std::string& path) {
  View* parent = view.superview();
  if (!parent || dynamic_cast<platform::ClipView*>(parent)) return std::nullopt;
  // Only a frame wholly outside the parent's bounds counts; partial overlap is fine, and children
  // of a clip view are not checked.
  if (!parent->bounds().intersection(view.frame()).isEmpty()) return std::nullopt;
  const std::string bounds = platform::toString(parent->bounds());
  Issue issue = makeIssue(view, path, Severity::warning, IssueKind::outsideBounds);
  issue.details["parentBounds"] = bounds;
  issue.hints = {"View is completely outside its parent's bounds", "Check positioning constraints",
                 "Parent bounds: " + bounds};
  return issue;
}

std::optional<Issue> checkNoSizeSource(View& view, const std::string& path) {
  const platform::Size intrinsic = view.intrinsicContentSize();
  const bool hasWidth = intrinsic.width != platform::noIntrinsicMetric;
  const bool hasHeight = intrinsic.height != platform::noIntrinsicMetric;
  if (hasWidth && hasHeight) return std::nullopt;
  std::vector<std::string> missing;
  // An axis is missing only when it has neither an intrinsic size nor a constraint affecting it.
  if (!hasWidth && view.constraintsAffectingLayout(Orientation::horizontal).empty()) missing.push_back("horizontal");
  if (!hasHeight && view.constraintsAffectingLayout(Orientation::vertical).empty()) missing.push_back("vertical");
  if (missing.empty()) return std::nullopt;
  Issue issue = makeIssue(view, path, Severity::warning, IssueKind::noSizeSource);
  issue.details["missingAxes"] = missing;
  issue.details["hasIntrinsicWidth"] = hasWidth;
  issue.details["hasIntrinsicHeight"] = hasHeight;
  issue.hints = {"View has no size source for: " + joined(missing),
                 "Add explicit size constraints or ensure view provides intrinsic content size"};
  return issue;
}

std::vector<Issue> validateConstraintGraph(View& root) {
  std::vector<Issue> issues;
  walkHierarchy(root, "", [&issues](View& view, const std::string& path) {
    // This pass has no visibility filter and no exemptions, unlike the geometry pass.
    if (auto issue = checkTranslatesAutoresizingMask(view, path)) issues.push_back(std::move(*issue));
  });
  return issues;
}

std::vector<Issue> validateGeometry(View& root) {
  std::vector<Issue> issues;
  walkHierarchy(root, "", [&issues](View& view, const std::string& path) {
    // A hidden or fully transparent view is not checked, but the walk still visits its subviews.
    if (view.isHidden() || view.alphaValue() <= 0.0) return;
    const ValidationExemptions exempt = validationExemptions(view);
    using Check = std::optional<Issue> (*)(View&, const std::string&);
    const std::array<std::pair<int, Check>, 4> checks{{{ValidationExemptions::ambiguousLayout, checkAmbiguousLayout},
                                                       {ValidationExemptions::zeroSize, checkZeroSize},
                                                       {ValidationExemptions::outsideBounds, checkOutsideBounds},
                                                       {ValidationExemptions::noSizeSource, checkNoSizeSource}}};
    for (const auto& [flag, check] : checks) {
      // Each flag skips only its own check; the others still run in this fixed order.
      if (exempt.contains(flag)) continue;
      if (auto issue = check(view, path)) issues.push_back(std::move(*issue));
    }
  });
  return issues;
}

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::info: return "info";
    case Severity::warning: return "warning";
    case Severity::error: return "error";
  }
  // Reached only for a value outside the three severities.
  return "";
}

void reportJSON(const std::vector<Issue>& issues) {
  for (const Issue& issue : issues) {
    nlohmann::json object;
    object["tool"] = "BricksLayoutValidator";
    object["severity"] = severityName(issue.severity);
    object["kind"] = BricksLayoutValidator::rawValue(issue.kind);
    object["viewPath"] = issue.viewPath;
    object["viewClass"] = issue.viewClass;
    object["frame"] = platform::toString(issue.frame);
    object["hints"] = issue.hints;
    if (issue.viewIdentifier) object["viewId"] = *issue.viewIdentifier;
    // Details are written after the fixed fields, so a detail under the same name as a fixed field
    // replaces it.
    for (const auto& [key, value] : issue.details)
      std::visit([&object, &key](const auto& v) { object[key] = v; }, value);
    std::string line;
    try {
      // dump throws on text that is not UTF-8; such an issue is left out and the rest are still
      // logged.
      line = object.dump();
    } catch (const nlohmann::json::exception&) {
      continue;  // text that is not UTF-8 cannot be written as JSON
    }
    platform::platformLog(line);
  }
}

void reportHuman(const std::vector<Issue>& issues) {
  std::string rule;
  // A rule of 66 box-drawing characters, shared by the top, middle and bottom lines of the box.
  for (int i = 0; i < 66; ++i) rule += "═";
  int counts[3] = {0, 0, 0};
  // Counted by raw severity value: index 0 info, 1 warning, 2 error.
  for (const Issue& issue : issues) ++counts[static_cast<int>(issue.severity)];
  auto log = [](const std::string& line) { platform::platformLog(line); };
  log("");
  log("╔" + rule);
  log("║ BricksLayoutValidator found " + std::to_string(issues.size()) + " issue(s)");
  log("║ Errors: " + std::to_string(counts[2]) + ", Warnings: " + std::to_string(counts[1]) +
      ", Info: " + std::to_string(counts[0]));
  log("╠" + rule);
  for (const Issue& issue : issues) {
    // Both arrays are indexed by the same raw severity value as the counts.
    static const char* symbols[] = {"ℹ️", "⚠️", "❌"};
    static const char* words[] = {"INFO", "WARNING", "ERROR"};
    const int level = static_cast<int>(issue.severity);
    log("║");
    log(std::string("║ ") + symbols[level] + " " + words[level] + ": " + BricksLayoutValidator::rawValue(issue.kind));
    log("║   View: " + issue.viewPath);
    if (issue.viewIdentifier) log("║   ID: " + *issue.viewIdentifier);
    log("║   Class: " + issue.viewClass);
    log("║   Frame: " + platform::toString(issue.frame));
    for (const auto& hint : issue.hints) log("║   → " + hint);
  }
  log("╚" + rule);
  log("");
}
}  // namespace

void setValidationExemptions(View& view, ValidationExemptions exemptions) { exemptionTable().set(view, exemptions); }

ValidationExemptions validationExemptions(const View& view) {
  const ValidationExemptions* found = exemptionTable().find(view);
  return found ? *found : ValidationExemptions{};
}

std::optional<Severity> BricksLayoutValidator::severity(int rawValue) {
  // Only 0, 1 and 2 name a severity.
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<Severity>(rawValue);
}

std::string BricksLayoutValidator::rawValue(IssueKind kind) {
  for (const auto& [k, name] : kindNames)
    if (k == kind) return name;
  // A kind missing from the table gives an empty text.
  return "";
}

std::optional<IssueKind> BricksLayoutValidator::issueKind(const std::string& rawValue) {
  for (const auto& [kind, name] : kindNames)
    if (rawValue == name) return kind;
  return std::nullopt;
}

std::vector<Issue> BricksLayoutValidator::validate(View& root, Phase phase) {
  std::vector<Issue> issues;
  // postLayout skips the constraint pass, postActivate skips layout and geometry; any other phase
  // runs both.
  if (phase != Phase::postLayout) issues = validateConstraintGraph(root);
  if (phase != Phase::postActivate) {
    // Layout runs first so the geometry checks see current frames.
    root.layoutSubtreeIfNeeded();
    auto geometry = validateGeometry(root);
    issues.insert(issues.end(), std::make_move_iterator(geometry.begin()), std::make_move_iterator(geometry.end()));
  }
  const Severity minimum = BricksValidation::minimumSeverity;
  // The filter runs after both passes: with a minimum of warning, every info issue is dropped.
  std::erase_if(issues, [minimum](const Issue& issue) { return issue.severity < minimum; });
  return issues;
}

void BricksLayoutValidator::validateAndReport(View& root, Phase phase) { report(validate(root, phase)); }

void BricksLayoutValidator::report(const std::vector<Issue>& issues) {
  // With no issues there is no output, not even an empty box.
  if (issues.empty()) return;
  switch (BricksValidation::outputMode) {
    case BricksValidation::OutputMode::json: reportJSON(issues); break;
    case BricksValidation::OutputMode::humanReadable: reportHuman(issues); break;
    case BricksValidation::OutputMode::both:
      reportJSON(issues);
      reportHuman(issues);
      break;
  }
  int errors = 0;
  for (const Issue& issue : issues) errors += issue.severity == Severity::error ? 1 : 0;
  // The program is stopped only after reporting, so the log already holds every issue it found.
  if (errors > 0 && BricksValidation::behavior == BricksValidation::Behavior::fatalOnError) {
    platform::fatal("[BricksLayoutValidator] Found " + std::to_string(errors) +
                    " layout error(s) - see log above for details");
  }
}

}  // namespace pellora
