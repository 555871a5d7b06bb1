#pragma once
// The info pane: a segmented control of the catalogue's five categories over a two-column table,
// one row per key of the chosen category, its name on the left and its value over the selected
// files on the right. The XMP copies of the location fields are listed only once a selected file
// is known to carry an XMP packet; until then the pane listens to the selected files' extract data,
// looking at each arriving file alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/Node.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "toolkit/bricks/NiblessViewController.h"
#include "toolkit/bricks/PopUpBricks.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class DataModel;

class InfoPaneController : public NiblessViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public DataIsReadyObserver,
                           public std::enable_shared_from_this<InfoPaneController> {
 public:
  // Registers a dark-mode listener for an owner: called at once with the current appearance and
  // after each change while the owner lives (the application's appearance service).
  using DarkModeListenerRegistration =
      std::function<void(std::weak_ptr<const void> owner, std::function<void(bool dark)> listener)>;

  InfoPaneController(std::shared_ptr<DataModel> dataModel, DarkModeListenerRegistration registerDarkModeListener);
  ~InfoPaneController() override;

  std::shared_ptr<Wall> mainWall;
  std::shared_ptr<platform::ScrollView> scrollView;
  std::shared_ptr<platform::TableView> tableView;
  bool xmpBlockVisible = false;
  std::vector<std::shared_ptr<Node>> xmpObservedNodes;
  std::shared_ptr<SegmentedControlBrick> segmentedControl;

  void build() override;
  void update(MetadataSource source) override;
  // One watched file's extract data has arrived: only that file is looked at.
  void dataIsReady(MetadataSource source, Node& node) override;
  int numberOfRows(platform::TableView& table) override;
  // The row's column identifier; none outside the rows.
  std::optional<std::string> objectValueFor(int row) const;
  std::shared_ptr<platform::View> viewFor(platform::TableView& table, const platform::TableColumn& column,
                                          int row) override;

  // The rows' identifiers: the chosen category's keys, without the XMP ones while they are hidden.
  std::vector<std::string> effectiveColumnIDs() const;

 private:
  bool computeXMPBlockVisible() const;
  void handleSelectionChanged();
  void stopObservingXMP();
  void buildSegmentedControl();
  void buildTable();

  const std::shared_ptr<DataModel> dataModel_;
  const DarkModeListenerRegistration registerDarkModeListener_;
};

}  // namespace pellora
