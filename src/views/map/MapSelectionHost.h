#pragma once
// What the map's annotations need of the window that shows the map: whether a choice made on the
// map may change the file selection now (the pointer overlay exists and is in its file-selecting
// mode), and to bring the item table's rows in line with the model's selection.
namespace pellora {

class MapSelectionHost {
 public:
  virtual ~MapSelectionHost() = default;
  virtual bool acceptsFileChoicesOnMap() const = 0;
  virtual void selectRowsAccordingToCurrentSelectionVariables() = 0;
};

}  // namespace pellora
