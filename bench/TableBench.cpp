// A table of 100,000 rows beside one of 100: the time to show it and the time per scroll step
// (new rows made, rows scrolled out dropped, the tree laid out), with fixed row heights and with
// automatic ones (each row as tall as its cells ask, as in the data list and the item table). Only
// visible rows have views, so the sizes should cost about the same. Last line: ratio=<100,000 rows /
// 100 rows per scroll step>, the larger of the two kinds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/ui/ClipView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLabel.h"

using namespace pellora::platform;

namespace {
class FlippedClip : public ClipView {
 public:
  bool isFlipped() const override { return true; }
};

class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  Rows(int count, bool automatic) : count_(count), automatic_(automatic) {}
  int numberOfRows(TableView&) override { return count_; }
  std::shared_ptr<View> viewFor(TableView&, const TableColumn& column, int row) override {
    auto cell = std::make_shared<TableCellView>();
    cell->addSubview(std::make_shared<TextLabel>(column.identifier() + " " + std::to_string(row), Rect(4, 4, 100, 16)));
    if (automatic_) {
      // Taller than the estimate, so that every row shown changes the heights below it.
      cell->setTranslatesAutoresizingMaskIntoConstraints(false);
      cell->addConstraint(cell->heightAnchor().constraintEqualToConstant(30));
    }
    return cell;
  }

 private:
  int count_;
  bool automatic_;
};

template <class Work>
double seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Result {
  double show;
  double step;
};

Result measure(int rowCount, bool automatic) {
  Rows rows(rowCount, automatic);
  auto root = std::make_shared<View>(Rect(0, 0, 600, 400));
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 600, 400));
  scroll->setContentView(std::make_shared<FlippedClip>());
  auto table = std::make_shared<TableView>();
  table->setDataSource(&rows);
  table->setDelegate(&rows);
  for (const char* id : {"name", "city", "country"}) {
    auto column = std::make_shared<TableColumn>(id);
    column->setWidth(200);
    table->addTableColumn(column);
  }
  table->setUsesAutomaticRowHeights(automatic);
  Result result{};
  result.show = seconds([&] {
    scroll->setDocumentView(table);
    root->addSubview(scroll);
    root->layoutSubtreeIfNeeded();
    table->reloadData();
    root->layoutSubtreeIfNeeded();
  });
  constexpr int steps = 200;
  ClipView* clip = scroll->contentView();
  const double range = table->frame().height() - clip->bounds().height();
  result.step = seconds([&] {
                  for (int step = 1; step <= steps; ++step) {
                    clip->scrollToPoint({0, std::fmod(step * 5 * table->rectOfRow(0).height(), range)});
                    root->layoutSubtreeIfNeeded();
                  }
                }) /
                steps;
  return result;
}
}  // namespace

int main() {
  double worst = 0;
  for (const bool automatic : {false, true}) {
    measure(100, automatic);  // warm-up
    const Result small = measure(100, automatic);
    const Result large = measure(100000, automatic);
    const char* kind = automatic ? "automatic heights" : "fixed heights";
    std::printf("%s, 100 rows:     show %.3f ms, scroll step %.3f ms\n", kind, small.show * 1e3, small.step * 1e3);
    std::printf("%s, 100,000 rows: show %.3f ms, scroll step %.3f ms\n", kind, large.show * 1e3, large.step * 1e3);
    std::printf("%s: ratio %.2f\n", kind, large.step / small.step);
    worst = std::max(worst, large.step / small.step);
  }
  std::printf("ratio=%.2f\n", worst);
}
