#pragma once
// Code blocks that move a built view into its final place: a fragment into its fragment stack, a
// row view's subviews into a row of its grid wall, and row settings of a grid wall.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/GridView.h"
#include "toolkit/bricks/CodeBlock.h"

namespace pellora::BuildDirectivesNamespace {

// A fragment built inside a fragment stack becomes one of its arranged subviews, as wide as the
// stack. Anything else is left alone.
class FragmentInstallationExecutable : public CodeBlockExecutable {
 public:
  void execute(platform::View& view, Binding* binding, Assembly* assembly) const override;
};

// A view built inside a grid wall gives its subviews to a new row of the grid, then goes.
class GridRowInstallationExecutable : public CodeBlockExecutable {
 public:
  struct Placements {
    std::optional<platform::GridCellPlacement> x;
    std::optional<platform::GridCellPlacement> y;
  };
  explicit GridRowInstallationExecutable(std::map<int, Placements> cellPlacements)
      : cellPlacements(std::move(cellPlacements)) {}
  void execute(platform::View& view, Binding* binding, Assembly* assembly) const override;

  // By column index.
  const std::map<int, Placements> cellPlacements;
};

// Merged cells, row placements and row heights of a grid wall; a height of 0 is the row's tallest
// fitting content, measured on the main queue once the grid has been laid out.
class GridWallInstallationExecutable : public CodeBlockExecutable {
 public:
  struct CellMerge {
    platform::IndexRange horizontalRange;
    platform::IndexRange verticalRange;
  };
  GridWallInstallationExecutable(std::vector<CellMerge> cellMerges,
                                 std::map<int, platform::GridCellPlacement> rowPlacements,
                                 std::map<int, double> rowHeights)
      : cellMerges(std::move(cellMerges)), rowPlacements(std::move(rowPlacements)), rowHeights(std::move(rowHeights)) {}
  void execute(platform::View& view, Binding* binding, Assembly* assembly) const override;

  const std::vector<CellMerge> cellMerges;
  const std::map<int, platform::GridCellPlacement> rowPlacements;
  const std::map<int, double> rowHeights;
};

}  // namespace pellora::BuildDirectivesNamespace
