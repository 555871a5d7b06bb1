#pragma once
// The toolkit's one-column list screen: a table of the elements of an array variable, one row per
// element, with row views made by the creator's function, inside a scroll view in a wall with a
// one-point dark gray border. Selection (none, single or multiple) follows the configuration;
// drags and drops, when the adapter has a configuration for them, reorder rows and insert items.
#include <functional>
#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "toolkit/bricks/DataListTableControllerConfiguration.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "toolkit/bricks/GenericListDataAdapter.h"
#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "toolkit/bricks/NiblessViewController.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

template <typename T>
class GenericDataListTableViewController
    : public NiblessViewController,
      public platform::TableViewDelegate,
      public std::enable_shared_from_this<GenericDataListTableViewController<T>> {
 public:
  using CellCreationFunc =
      std::function<std::shared_ptr<platform::View>(platform::TableView&, const platform::TableColumn*, int)>;

  // A table that never takes the keyboard focus.
  class TableViewThatCantBecomeKey : public platform::TableView {
   public:
    using TableView::TableView;
    bool canBecomeKeyView() const override { return false; }
    bool acceptsFirstResponder() const override { return false; }
  };

  GenericDataListTableViewController(std::shared_ptr<GenericListDataAdapter<T>> listData,
                                     CellCreationFunc tableCellCreationFunc, DataListTableControllerConfiguration config)
      : listData(std::move(listData)), tableCellCreationFunc(std::move(tableCellCreationFunc)), config(config) {}

  std::shared_ptr<platform::TableView> tableView;
  std::shared_ptr<platform::ScrollView> scrollView;
  const std::shared_ptr<GenericListDataAdapter<T>> listData;
  const CellCreationFunc tableCellCreationFunc;
  const DataListTableControllerConfiguration config;

  void build() override {
    using platform::LayoutAttribute;
    listData->genericDataListController = this->weak_from_this();

    tableView = config.disallowsSelection ? std::make_shared<TableViewThatCantBecomeKey>()
                                          : std::make_shared<platform::TableView>();
    tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    tableView->setUsesAlternatingRowBackgroundColors(true);
    tableView->setDataSource(listData.get());
    tableView->setDelegate(this);
    tableView->setAllowsMultipleSelection(config.supportsMultipleSelection);
    tableView->setAllowsEmptySelection(config.allowsEmptySelection);
    tableView->setUsesAutomaticRowHeights(true);
    // One column and no header (a table shows a header only when one is given to it).
    tableView->addTableColumn(std::make_shared<platform::TableColumn>("one"));

    scrollView = std::make_shared<platform::ScrollView>();
    scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The list starts at the top: the clip view is flipped like the table it shows.
    scrollView->setContentView(std::make_shared<FlippedClipView>());
    scrollView->setDocumentView(tableView);
    scrollView->setDrawsBackground(false);
    scrollView->setBackgroundColor(platform::Color::clear());
    scrollView->setHasVerticalScroller(true);
    scrollView->setAutohidesScrollers(true);

    if (const auto& dragAndDrop = listData->dragAndDropConfiguration) {
      std::vector<std::string> types{dragAndDrop->internalPasteboardType};
      if (dragAndDrop->externalPasteboardTypes)
        types.insert(types.end(), dragAndDrop->externalPasteboardTypes->begin(), dragAndDrop->externalPasteboardTypes->end());
      tableView->registerForDraggedTypes(std::move(types));
    }

    auto wall = std::make_shared<Wall>();
    wall->drawTopBorder = true;
    wall->drawBottomBorder = true;
    wall->drawLeftBorder = true;
    wall->drawRightBorder = true;
    wall->borderColor = platform::Color::darkGrayColor();
    wall->setNeedsDisplay(true);
    setView(wall);

    wall->addSubview(scrollView);
    LayoutConstraintMaker maker(*scrollView);
    LayoutConstraintMakerWithRelation(maker, *wall)
        .pin(LayoutAttribute::left, LayoutAttribute::left, 1)
        .pin(LayoutAttribute::top, LayoutAttribute::top, 1)
        .pin(LayoutAttribute::right, LayoutAttribute::right, -1)
        .pin(LayoutAttribute::bottom, LayoutAttribute::bottom, -1);
    wall->addConstraints(maker.constraints());
  }

  // TableViewDelegate.
  std::shared_ptr<platform::View> viewFor(platform::TableView& table, const platform::TableColumn& column,
                                          int row) override {
    return tableCellCreationFunc(table, &column, row);
  }
  bool shouldSelectRow(platform::TableView&, int) override { return !config.disallowsSelection; }
};

}  // namespace pellora
