#pragma once
// The info pane's right column: one key's value combined over the files selected when the cell was
// made, as the single value, a short list of the different values, "<misc>", "n/a" or
// "waiting…". While a file's value is still being read the cell listens to the files still waiting
// and relabels on each arrival. An XMP copy that disagrees with its IPTC or GPS value turns orange.
//
// Registrations are weak and one per node; the cell drops them when it goes away, so a cell that
// the table let go of is never called again.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CombinedValuesWrapper.h"
#include "catalogue/DataIsReadyObserver.h"
#include "catalogue/MultiNodeCombinedValuesRequest.h"
#include "catalogue/Node.h"
#include "platform/ui/Color.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "toolkit/bricks/Wall.h"

namespace pellora {

class InfoPaneTableCellView : public platform::TableCellView, public DataIsReadyObserver {
 public:
  // A display form: the text and its colour when the row is not highlighted.
  struct DisplayForm {
    std::string text;
    platform::Color color;
    bool operator==(const DisplayForm&) const = default;
  };
  static DisplayForm displayForm(const CombinedValuesWrapper& combined);

  // A cell for `valueKey` over `nodes` (the selection), labelled at once. Made through make() so
  // that it can register itself.
  static std::shared_ptr<InfoPaneTableCellView> make(std::vector<std::shared_ptr<Node>> nodes, std::string valueKey);
  InfoPaneTableCellView(std::vector<std::shared_ptr<Node>> nodes, std::optional<std::string> valueKey);
  ~InfoPaneTableCellView() override;

  std::shared_ptr<Wall> mainWall;
  std::shared_ptr<platform::TextField> nameLabel;
  const std::vector<std::shared_ptr<Node>> nodes;
  const std::optional<std::string> valueKey;
  std::vector<std::shared_ptr<MultiNodeCombinedValuesRequest>> requests;

  void setBackgroundStyle(platform::BackgroundStyle style) override;
  virtual void setLabelColors(bool highlighted);
  virtual std::shared_ptr<MultiNodeCombinedValuesRequest> createInitialValueRequest();
  virtual void configureLabel(std::shared_ptr<MultiNodeCombinedValuesRequest> request);
  void update(MetadataSource source) override;

  // The nodes this cell is registered on now (each at most once).
  std::size_t registrationCount() const { return registeredNodes_.size(); }

 private:
  std::shared_ptr<InfoPaneTableCellView> self();
  void applyDivergenceColouring();
  void registerOnWaitingNodes();

  platform::Color formColor_ = platform::Color::textColor();
  std::set<Node*> registeredNodes_;  // nodes of `nodes`, so alive as long as the cell
};

}  // namespace pellora
