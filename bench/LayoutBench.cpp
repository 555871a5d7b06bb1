// Layout at window scale, in one run:
// - full solve (activation and first layout) of forms of 1,000 and 5,000 views (rows of a label and
//   a field), flat in one view (the two sizes in turn, 15 rounds, medians) and with each row in a
//   container view;
// - a re-solve after changing one constant;
// - table-cell churn: a row view with a label and a field (9 constraints) added, laid out and
//   removed, in windows of 1,000 and 5,000 views, solved in the window's engine and in the row's
//   own, and the heap in use before and after 100,000 cycles;
// - the same 400-view form solved by kiwisolver (bench/layout_kiwi.py under Debian's python3).
// The last line is ratio=<5,000-view full solve / 1,000-view full solve>.
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

extern char** environ;

using namespace pellora::platform;

namespace {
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

class Flipped : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

struct Form {
  std::shared_ptr<View> root;
  std::vector<LayoutConstraintPtr> constraints;
  LayoutConstraintPtr firstTop;
  std::shared_ptr<View> lastField;
};

// Rows of a label and a field: labels as wide as the widest, fields filling the rest, each row 8
// below the previous one. With containers, each row is a view of its own holding the two.
Form buildForm(int views, bool containers) {
  Form form;
  form.root = std::make_shared<Flipped>(Rect(0, 0, 600, 1e6));
  const int rows = containers ? views / 3 : views / 2;
  std::shared_ptr<View> firstLabel;
  std::shared_ptr<View> previous;
  auto& c = form.constraints;
  View& root = *form.root;
  for (int row = 0; row < rows; ++row) {
    auto label = std::make_shared<Leaf>(Size{60.0 + row % 40, 17}, 13);
    auto field = std::make_shared<Leaf>(Size{noIntrinsicMetric, 22}, 16);
    std::shared_ptr<View> box = form.root;
    if (containers) {
      box = std::make_shared<Flipped>();
      box->setTranslatesAutoresizingMaskIntoConstraints(false);
      form.root->addSubview(box);
    }
    box->addSubview(label);
    box->addSubview(field);
    c.push_back(label->leadingAnchor().constraintEqualTo(box->leadingAnchor(), containers ? 0 : 20));
    c.push_back(field->leadingAnchor().constraintEqualTo(label->trailingAnchor(), 8));
    c.push_back(field->trailingAnchor().constraintEqualTo(box->trailingAnchor(), containers ? 0 : -20));
    c.push_back(label->firstBaselineAnchor().constraintEqualTo(field->firstBaselineAnchor()));
    if (firstLabel) c.push_back(label->widthAnchor().constraintEqualTo(firstLabel->widthAnchor()));
    if (!firstLabel) firstLabel = label;
    View* placed = field.get();
    if (containers) {
      c.push_back(field->topAnchor().constraintEqualTo(box->topAnchor(), 4));
      c.push_back(field->bottomAnchor().constraintEqualTo(box->bottomAnchor(), -4));
      c.push_back(box->leadingAnchor().constraintEqualTo(root.leadingAnchor(), 20));
      c.push_back(box->trailingAnchor().constraintEqualTo(root.trailingAnchor(), -20));
      placed = box.get();
    }
    if (previous) {
      c.push_back(placed->topAnchor().constraintEqualTo(previous->bottomAnchor(), 8));
    } else {
      form.firstTop = placed->topAnchor().constraintEqualTo(root.topAnchor(), 20);
      c.push_back(form.firstTop);
    }
    previous = placed->shared_from_this();
    form.lastField = field;
  }
  return form;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One full solve of a fresh form, in milliseconds.
double solveOnce(int views, bool containers) {
  Form form = buildForm(views, containers);
  const auto start = std::chrono::steady_clock::now();
  LayoutConstraint::activate(form.constraints);
  form.root->layoutSubtreeIfNeeded();
  const double elapsed = millisecondsSince(start);
  if (form.lastField->frame().height() != 22) std::printf("unexpected layout\n");
  return elapsed;
}

double fullSolve(int views, bool containers, int rounds) {
  solveOnce(views, containers);  // warms up
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) times.push_back(solveOnce(views, containers));
  return median(times);
}

// Two form sizes solved in turn, round after round, so that a change in the machine's load falls on
// both alike; the median of each.
std::pair<double, double> fullSolvesInTurn(int small, int large, int rounds) {
  solveOnce(small, false);
  solveOnce(large, false);
  std::vector<double> smallTimes;
  std::vector<double> largeTimes;
  for (int round = 0; round < rounds; ++round) {
    smallTimes.push_back(solveOnce(small, false));
    largeTimes.push_back(solveOnce(large, false));
  }
  return {median(smallTimes), median(largeTimes)};
}

double resolve() {
  Form form = buildForm(1000, false);
  LayoutConstraint::activate(form.constraints);
  form.root->layoutSubtreeIfNeeded();
  std::vector<double> times;
  for (int change = 0; change < 40; ++change) {
    const auto start = std::chrono::steady_clock::now();
    form.firstTop->setConstant(20 + (change % 2 == 0 ? 10 : 0));
    form.root->layoutSubtreeIfNeeded();
    times.push_back(millisecondsSince(start));
  }
  return median(times);
}

// One table cell: a row view whose frame its table sets, holding a label and a field; a row on its
// own lays out in an engine of its own.
void cellCycle(View& document, bool ownRow = false) {
  auto row = std::make_shared<Flipped>(Rect(0, 0, 600, 30));
  row->setLaysOutIndependently(ownRow);
  auto label = std::make_shared<Leaf>(Size{80, 17}, 13);
  auto field = std::make_shared<Leaf>(Size{noIntrinsicMetric, 22}, 16);
  row->addSubview(label);
  row->addSubview(field);
  document.addSubview(row);
  LayoutConstraint::activate({
      label->leadingAnchor().constraintEqualTo(row->leadingAnchor(), 8),
      label->widthAnchor().constraintGreaterThanOrEqualToConstant(60),
      label->bottomAnchor().constraintLessThanOrEqualTo(row->bottomAnchor()),
      label->heightAnchor().constraintLessThanOrEqualTo(row->heightAnchor()),
      label->firstBaselineAnchor().constraintEqualTo(field->firstBaselineAnchor()),
      field->leadingAnchor().constraintEqualTo(label->trailingAnchor(), 8),
      field->trailingAnchor().constraintEqualTo(row->trailingAnchor(), -8),
      field->topAnchor().constraintEqualTo(row->topAnchor(), 4),
      field->bottomAnchor().constraintEqualTo(row->bottomAnchor(), -4),
  });
  row->layoutSubtreeIfNeeded();
  row->removeFromSuperview();
}

double churn(int views, int cycles, bool ownRows) {
  Form form = buildForm(views, false);
  LayoutConstraint::activate(form.constraints);
  form.root->layoutSubtreeIfNeeded();
  for (int i = 0; i < 100; ++i) cellCycle(*form.root, ownRows);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < cycles; ++i) cellCycle(*form.root, ownRows);
  return millisecondsSince(start) / cycles;
}

// A column of 1,000 arranged views added one by one, then one of them hidden, each laid out.
void stackChanges() {
  auto root = std::make_shared<Flipped>(Rect(0, 0, 600, 1e6));
  auto column = std::make_shared<StackView>();
  column->setTranslatesAutoresizingMaskIntoConstraints(false);
  column->setOrientation(Orientation::vertical);
  root->addSubview(column);
  LayoutConstraint::activate({column->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                              column->topAnchor().constraintEqualTo(root->topAnchor())});
  std::vector<std::shared_ptr<View>> views;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {
    views.push_back(std::make_shared<Leaf>(Size{50.0 + i % 7, 20}, 14));
    column->addArrangedSubview(views.back());
  }
  root->layoutSubtreeIfNeeded();
  std::printf("stack: 1,000 arranged views added one by one: %.1f ms\n", millisecondsSince(start));
  start = std::chrono::steady_clock::now();
  views[500]->setHidden(true);
  root->layoutSubtreeIfNeeded();
  std::printf("stack: one of 1,000 hidden: %.3f ms\n", millisecondsSince(start));
}

double heapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Runs the kiwisolver script; its only output line is the seconds it took.
double kiwiSeconds(int views) {
  const std::string script = std::string(PELLORA_SOURCE_DIR) + "/bench/layout_kiwi.py";
  const std::string count = std::to_string(views);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const char* argv[] = {"/usr/bin/python3", script.c_str(), count.c_str(), nullptr};
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::stod(output);
}
}  // namespace

int main(int argc, char** argv) {
  // "layout_bench full N [containers]": only that full solve, a few times, for a profiler.
  if (argc >= 3 && std::string(argv[1]) == "full") {
    const int views = std::stoi(argv[2]);
    const bool containers = argc >= 4 && std::string(argv[3]) == "containers";
    std::printf("full solve of %d views: %.1f ms\n", views, fullSolve(views, containers, 5));
    return 0;
  }
  // "layout_bench ratio": only the flat forms solved in turn, and their ratio.
  if (argc >= 2 && std::string(argv[1]) == "ratio") {
    const auto [small, large] = fullSolvesInTurn(1000, 5000, 15);
    std::printf("1,000 views: %.2f ms, 5,000 views: %.2f ms\nratio=%.2f\n", small, large, large / small);
    return 0;
  }
  const auto [flat1000, flat5000] = fullSolvesInTurn(1000, 5000, 15);
  std::printf("full solve, flat form of 1,000 views: %.1f ms\n", flat1000);
  std::printf("full solve, flat form of 5,000 views: %.1f ms\n", flat5000);
  std::printf("full solve, 1,000 views in row containers: %.1f ms\n", fullSolve(1000, true, 3));
  std::printf("full solve, 5,000 views in row containers: %.1f ms\n", fullSolve(5000, true, 3));
  stackChanges();
  std::printf("re-solve after one constant (1,000 views): %.3f ms\n", resolve());
  std::printf("cell add, layout and remove in a 1,000-view window: %.3f ms\n", churn(1000, 2000, false));
  std::printf("cell add, layout and remove in a 5,000-view window: %.3f ms\n", churn(5000, 2000, false));
  std::printf("row on its own: add, layout and remove in a 1,000-view window: %.3f ms\n", churn(1000, 2000, true));
  std::printf("row on its own: add, layout and remove in a 5,000-view window: %.3f ms\n", churn(5000, 2000, true));

  {
    Form form = buildForm(1000, false);
    LayoutConstraint::activate(form.constraints);
    form.root->layoutSubtreeIfNeeded();
    for (int i = 0; i < 1000; ++i) cellCycle(*form.root);
    const double before = heapMegabytes();
    for (int i = 0; i < 100000; ++i) cellCycle(*form.root);
    const double after = heapMegabytes();
    std::printf("heap in use, 1,000-view window: %.2f MB before 100,000 cell cycles, %.2f MB after (%+.1f%%)\n",
                before, after, 100.0 * (after - before) / before);
  }

  const double ours400 = fullSolve(400, false, 5);
  const double kiwi400 = kiwiSeconds(400) * 1000;
  std::printf("full solve, flat form of 400 views: ours %.2f ms, kiwisolver %.1f ms (ours / kiwisolver %.4f)\n",
              ours400, kiwi400, ours400 / kiwi400);
  std::printf("ratio=%.2f\n", flat5000 / flat1000);
  return 0;
}
