#pragma once
// The info pane's right column: one key's value combined over the files selected when the cell was
// made, as the single value, a short list of the different values, "<misc>", "n/a" or
// "waiting…". While a file's value is still being read the cell shows "waiting…" and its request
// counts the files still waiting; when the last has arrived the request relabels the cell, once:
// an arrival costs the cell nothing, however many files are selected. An XMP copy that disagrees
// with its IPTC or GPS value turns orange.
//
// The request's closure holds the cell weakly, and a cell that goes away ends its requests, so a
// cell that the table let go of is never called again.
#include <memory>
#include <optional>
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

 private:
  std::shared_ptr<InfoPaneTableCellView> self();
  void applyDivergenceColouring();

  platform::Color formColor_ = platform::Color::textColor();
};

}  // namespace pellora
