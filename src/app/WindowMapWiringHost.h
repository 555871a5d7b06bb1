#pragma once
// The main window as the map wiring sees it: where the selection came from, the tab shown last and
// the table scrolled to the first selected file.
#include "app/MainContentViewController.h"
#include "views/map/MapWiringHost.h"

namespace pellora {

class WindowMapWiringHost : public MapWiringHost {
 public:
  explicit WindowMapWiringHost(MainContentViewController& content) : content(content) {}

  bool selectionChangedFromTable() const override { return content.selectionChangedFromTable; }
  std::int64_t previousTabIndex() const override {
    return rawValue(content.previousTabIndex.value_or(PreviewTab::wait));
  }
  void scrollToFirstSelectedItemIfNeeded() override { content.scrollToFirstSelectedItemIfNeeded(); }

 private:
  MainContentViewController& content;
};

}  // namespace pellora
