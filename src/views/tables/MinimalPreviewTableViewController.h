#pragma once
// The item table beside the map: the name and the two status columns over the main table's rows.
#include "views/tables/PreviewTableViewController.h"

namespace pellora {

class MinimalPreviewTableViewController : public PreviewTableViewController {
 public:
  using PreviewTableViewController::PreviewTableViewController;
  void updateColumns() override { setColumns({"name", "GPSDataAvailable", "IPTCDataComplete"}); }
};

}  // namespace pellora
