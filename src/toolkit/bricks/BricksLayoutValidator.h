#pragma once
// A diagnostic for finished view trees: walks every view below a root and reports layout trouble
// (a frame translated into constraints beside constraints of its own, ambiguity, zero sizes,
// views outside their parent, views without a size source) to the log as JSON, as a framed
// block, or both. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace pellora {

// Checks a view is spared from (bits); there is none for the autoresizing-mask check.
struct ValidationExemptions {
  int rawValue = 0;
  static constexpr int zeroSize = 1;
  static constexpr int outsideBounds = 2;
  static constexpr int ambiguousLayout = 4;
  static constexpr int noSizeSource = 8;
  static constexpr int all = -1;
  bool contains(int flag) const { return (rawValue & flag) == flag; }
};

// Attaches exemptions to a view (which must be owned by a shared_ptr); the validator reads them.
void setValidationExemptions(platform::View& view, ValidationExemptions exemptions);
ValidationExemptions validationExemptions(const platform::View& view);

class BricksLayoutValidator {
 public:
  BricksLayoutValidator() = delete;

  enum class Severity { info = 0, warning = 1, error = 2 };
  static std::optional<Severity> severity(int rawValue);

  enum class IssueKind { ambiguousLayout, zeroSize, outsideBounds, noSizeSource, translatesAutoresizingMaskMisuse, excessiveSize };
  static std::string rawValue(IssueKind kind);
  static std::optional<IssueKind> issueKind(const std::string& rawValue);

  enum class Phase { postActivate = 0, postLayout = 1, both = 2 };

  using DetailValue = std::variant<bool, std::string, std::vector<std::string>>;

  struct Issue {
    Severity severity;
    IssueKind kind;
    std::string viewPath;
    std::optional<std::string> viewIdentifier;
    std::string viewClass;
    platform::Rect frame;
    std::map<std::string, DetailValue> details;
    std::vector<std::string> hints;  // the message first, then advice
  };

  // The issues of at least the minimum severity, in walking order; the post-layout phase lays the
  // tree out first.
  static std::vector<Issue> validate(platform::View& root, Phase phase);
  static void validateAndReport(platform::View& root, Phase phase);
  // Writes the report in the output mode and applies the behaviour on errors; nothing when empty.
  static void report(const std::vector<Issue>& issues);
};

class BricksValidation {
 public:
  BricksValidation() = delete;
  enum class OutputMode { json = 0, humanReadable = 1, both = 2 };
  enum class Behavior { log = 0, assertOnError = 1, fatalOnError = 2 };

  static inline bool isEnabled = false;
  static inline OutputMode outputMode = OutputMode::humanReadable;
  static inline BricksLayoutValidator::Severity minimumSeverity = BricksLayoutValidator::Severity::warning;
  static inline Behavior behavior = Behavior::log;
};

}  // namespace pellora
