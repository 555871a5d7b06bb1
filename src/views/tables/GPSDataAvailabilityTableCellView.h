#pragma once
// The item table's status cell of the GPS position or the IPTC location: a coloured symbol for
// none, complete, incomplete or divergent (or waiting while the file is being read) and a tooltip
// that says which, with a note when the file also keeps an XMP packet.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "views/tables/BasePreviewTableCellView.h"

namespace pellora {

class GPSDataAvailabilityTableCellView : public BasePreviewTableCellView {
 public:
  explicit GPSDataAvailabilityTableCellView(const platform::Rect& frame = platform::Rect());
  std::string_view className() const override { return "GPSDataAvailabilityTableCellView"; }

  std::shared_ptr<platform::ImageView> strongLinkToImageView;
  platform::ImagePtr warningImage;
  platform::ImagePtr noneImage;
  platform::ImagePtr completeImage;
  platform::ImagePtr divergentImage;
  std::optional<std::string> currentTooltip;
  std::int64_t toolTipTag = 0;

  void configureCell() override;
  // Keeps the style; the symbol does not change with the selection.
  void setBackgroundStyle(platform::BackgroundStyle style) override { TableCellView::setBackgroundStyle(style); }

  static std::string divergenceTooltip(const Node& node, bool isGPS);
  // Puts the tooltip over the whole cell, or none when there is no text or no area.
  void refreshTooltipTrackingRect();

 protected:
  void layout() override;

 private:
  void initWallContent();
  void show(platform::ImagePtr image, platform::Color tint, std::string tooltip);
};

}  // namespace pellora
