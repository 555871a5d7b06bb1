// Layout of a form of 1,000 views (500 rows of a label and a field): a full solve, and a re-solve
// after changing one constant. The solver is incremental, so the re-solve should cost a small part
// of the full solve; the last line prints the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

using namespace pellora::platform;

namespace {
constexpr int rows = 500;

class Leaf : public View {
 public:
  Leaf(Size size, double baseline) : size_(size), baseline_(baseline) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  Size intrinsicContentSize() const override { return size_; }
  std::optional<double> firstBaselineOffsetFromTop() const override { return baseline_; }

 private:
  Size size_;
  double baseline_;
};

class Form : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

struct Built {
  std::shared_ptr<View> root;
  std::vector<LayoutConstraintPtr> constraints;
  LayoutConstraintPtr firstTop;
  std::shared_ptr<View> lastField;
};

Built buildForm() {
  Built form;
  form.root = std::make_shared<Form>(Rect(0, 0, 600, 20000));
  std::shared_ptr<View> firstLabel;
  std::shared_ptr<View> previousField;
  for (int row = 0; row < rows; ++row) {
    auto label = std::make_shared<Leaf>(Size{60.0 + row % 40, 17}, 13);
    auto field = std::make_shared<Leaf>(Size{noIntrinsicMetric, 22}, 16);
    form.root->addSubview(label);
    form.root->addSubview(field);
    View& root = *form.root;
    auto& c = form.constraints;
    c.push_back(label->leadingAnchor().constraintEqualTo(root.leadingAnchor(), 20));
    c.push_back(field->leadingAnchor().constraintEqualTo(label->trailingAnchor(), 8));
    c.push_back(field->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -20));
    c.push_back(label->firstBaselineAnchor().constraintEqualTo(field->firstBaselineAnchor()));
    if (firstLabel) {
      c.push_back(label->widthAnchor().constraintEqualTo(firstLabel->widthAnchor()));
      c.push_back(field->topAnchor().constraintEqualTo(previousField->bottomAnchor(), 8));
    } else {
      firstLabel = label;
      form.firstTop = field->topAnchor().constraintEqualTo(root.topAnchor(), 20);
      c.push_back(form.firstTop);
    }
    previousField = field;
  }
  form.lastField = previousField;
  return form;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace

int main() {
  std::vector<double> full;
  std::vector<double> again;
  std::size_t constraintCount = 0;
  double lastTop = 0;
  for (int round = 0; round < 5; ++round) {
    Built form = buildForm();
    constraintCount = form.constraints.size();
    auto start = std::chrono::steady_clock::now();
    LayoutConstraint::activate(form.constraints);
    form.root->layoutSubtreeIfNeeded();
    full.push_back(millisecondsSince(start));

    for (int change = 0; change < 40; ++change) {
      start = std::chrono::steady_clock::now();
      form.firstTop->setConstant(20 + (change % 2 == 0 ? 10 : 0));
      form.root->layoutSubtreeIfNeeded();
      again.push_back(millisecondsSince(start));
    }
    lastTop = form.lastField->frame().minY();
  }
  const double fullSolve = median(full);
  const double resolve = median(again);
  std::printf("form: %d views, %zu constraints (last field at y %.0f)\n", rows * 2, constraintCount, lastTop);
  std::printf("full solve: %.3f ms\n", fullSolve);
  std::printf("re-solve after one constant: %.3f ms\n", resolve);
  std::printf("ratio=%.4f\n", resolve / fullSolve);
  return 0;
}
