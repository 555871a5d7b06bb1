/*
 * The cell asks for its key's value over its files through a MultiNodeCombinedValuesRequest made
 * in make(), and labels itself at once from whatever that request has combined so far. Each
 * request is kept in `requests` until the cell relabels from it or goes away. When a request calls
 * the closure it was given, the call hops to the main queue and reaches update() with the
 * request's source. update() takes every kept request of that source, ends all but the newest and
 * relabels from that one. displayForm() turns the combined value into text and a colour, and
 * setLabelColors() puts the highlight white or the divergence orange over that colour.
 */
#include "views/infopane/InfoPaneTableCellView.h"

#include <algorithm>
#include <utility>

#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"
#include "location/DecimalText.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/LocalizedStrings.h"
#include "toolkit/text/TextExtensions.h"
#include "views/infopane/InfoPaneCellLayout.h"

namespace pellora {

using platform::Color;

namespace {
// Lists of this many entries or more (the missing-value entry counted) show as "<misc>".
constexpr std::size_t miscEntryCount = 4;

// The closing bracket is added here, outside the localized string, and the entries are joined by
// asCommaSeparatedString.
std::string multipleValuesText(const std::vector<std::string>& entries) {
  return platform::localized("Multiple Values: ( ", "table cell label (closing bracket is hard coded") +
         asCommaSeparatedString(entries) + " )";
}

std::string notAvailable() { return platform::localized("n/a", "info pane placeholder for files with no value"); }

std::string miscText() { return platform::localized("<misc>", "table cell label"); }

// GPS numbers come from ExifTool in exponent form when tiny ("1e-05"): shown as plain decimals.
CombinedValuesWrapper shownForKey(const std::string& key, CombinedValuesWrapper combined) {
  // Only the two value alternatives carry text to rewrite; the waiting form and the empty form are
  // returned as they came.
  if (auto* single = std::get_if<CombinedValuesWrapper::SingleValue>(&combined.value)) {
    single->value = shownMetadataText(key, single->value);
  } else if (auto* multiple = std::get_if<CombinedValuesWrapper::MultipleValues>(&combined.value)) {
    for (auto& value : multiple->values) value = shownMetadataText(key, value);
  }
  return combined;
}
}  // namespace

// One value that every file shares shows as itself in the text colour. If some files lack it, the
// result is a gray two-entry list: the value and "n/a".
InfoPaneTableCellView::DisplayForm InfoPaneTableCellView::displayForm(const CombinedValuesWrapper& combined) {
  if (const auto* single = combined.get<CombinedValuesWrapper::SingleValue>()) {
    if (!single->someMissing) return {single->value, Color::textColor()};
    return {multipleValuesText({single->value, notAvailable()}), Color::grayColor()};
  }
  if (const auto* multiple = combined.get<CombinedValuesWrapper::MultipleValues>()) {
    std::vector<std::string> entries = multiple->values;
    // A missing value counts as one more entry towards the "<misc>" limit.
    if (multiple->someMissing) entries.push_back(notAvailable());
    // Three values with none missing make three entries and are listed. The same three with some
    // missing make four, so the cell shows "<misc>".
    if (entries.size() >= miscEntryCount) return {miscText(), Color::grayColor()};
    return {multipleValuesText(entries), Color::grayColor()};
  }
  if (combined.get<CombinedValuesWrapper::Waiting>() != nullptr) {
    return {platform::localized("waiting\u2026", "table cell label"), Color::lightGrayColor()};
  }
  // Any other state, such as no value in any file, shows a gray "n/a".
  return {platform::localized("n/a", "table cell label"), Color::grayColor()};
}

std::shared_ptr<InfoPaneTableCellView> InfoPaneTableCellView::make(std::vector<std::shared_ptr<Node>> nodes,
                                                                   std::string valueKey) {
  // The cell must be owned by a shared_ptr before createInitialValueRequest runs, because self()
  // uses shared_from_this; so the request cannot be made in the constructor.
  auto cell = std::make_shared<InfoPaneTableCellView>(std::move(nodes), std::move(valueKey));
  cell->configureLabel(cell->createInitialValueRequest());
  return cell;
}

InfoPaneTableCellView::InfoPaneTableCellView(std::vector<std::shared_ptr<Node>> nodes,
                                             std::optional<std::string> valueKey)
    : nodes(std::move(nodes)), valueKey(std::move(valueKey)) {
  nameLabel = placeSmallLabel(*this, mainWall, 0);
  // The truncated tail is why configureLabel also puts the full text in the tooltip.
  nameLabel->setLineBreakMode(platform::LineBreakMode::byTruncatingTail);
}

InfoPaneTableCellView::~InfoPaneTableCellView() {
  // Requests still waiting end here: their closures would only find the cell gone.
  for (const auto& request : requests) request->terminate();
}

std::shared_ptr<InfoPaneTableCellView> InfoPaneTableCellView::self() {
  return std::static_pointer_cast<InfoPaneTableCellView>(shared_from_this());
}

std::shared_ptr<MultiNodeCombinedValuesRequest> InfoPaneTableCellView::createInitialValueRequest() {
  const auto source = valueKey ? TagManager::shared().source(*valueKey) : std::nullopt;
  // Both a missing key and a key that TagManager knows no source for stop the program here.
  if (!source) platform::fatal("could not create initial request");
  // The weak reference keeps the request's closure from keeping the cell alive. The copied source
  // tells update() which kept requests the call is about.
  std::weak_ptr<InfoPaneTableCellView> weakCell = self();
  const MetadataSource readySource = *source;
  return MultiNodeCombinedValuesRequest::make(nodes, *valueKey, *source, [weakCell, readySource] {
    platform::MainQueue::async([weakCell, readySource] {
      if (auto cell = weakCell.lock()) cell->update(readySource);
    });
  });
}

void InfoPaneTableCellView::configureLabel(std::shared_ptr<MultiNodeCombinedValuesRequest> request) {
  // With no key or no source, nothing is labelled and the request is not kept.
  if (!valueKey) return;
  const auto source = TagManager::shared().source(*valueKey);
  if (!source) return;
  const CombinedValuesWrapper combined = shownForKey(*valueKey, request->combinedDisplayStringWrapper(*valueKey));
  // Kept so that update() can find it by source and the destructor can end it.
  requests.push_back(std::move(request));
  DisplayForm form = displayForm(combined);
  // A value too long for the cell ends with "…"; the tooltip holds all of it.
  const bool showsValues = combined.get<CombinedValuesWrapper::SingleValue>() != nullptr ||
                           (combined.get<CombinedValuesWrapper::MultipleValues>() != nullptr && form.text != miscText());
  nameLabel->setToolTip(showsValues ? form.text : std::string());
  nameLabel->setStringValue(std::move(form.text));
  // Remembered so that setLabelColors can return to it when the highlight ends.
  formColor_ = form.color;
  // A value that arrives while the row is highlighted stays white on the highlight.
  setLabelColors(backgroundStyle() == platform::BackgroundStyle::emphasized);
}

void InfoPaneTableCellView::update(MetadataSource source) {
  std::vector<std::shared_ptr<MultiNodeCombinedValuesRequest>> matching;
  // Every kept request of this source is taken out in one pass; those of other sources stay.
  std::erase_if(requests, [&](const auto& request) {
    if (request->source() != source) return false;
    matching.push_back(request);
    return true;
  });
  if (matching.empty()) return;
  // All but the newest matching request are ended. The newest relabels the cell and is kept again
  // by configureLabel.
  for (std::size_t i = 0; i + 1 < matching.size(); ++i) matching[i]->terminate();
  configureLabel(matching.back());
}

void InfoPaneTableCellView::setBackgroundStyle(platform::BackgroundStyle style) {
  // The label colours are set before the base class sees the new style.
  setLabelColors(style == platform::BackgroundStyle::emphasized);
  TableCellView::setBackgroundStyle(style);
}

void InfoPaneTableCellView::setLabelColors(bool highlighted) {
  // Not highlighted, the display form's own colour comes back (gray forms stay gray).
  nameLabel->setTextColor(highlighted ? Color::white() : formColor_);
  // While highlighted, the divergence orange is not applied, so the label stays white.
  if (highlighted) return;
  if (valueKey) applyDivergenceColouring();
}

void InfoPaneTableCellView::applyDivergenceColouring() {
  // Keys with no divergence flag key keep the form's colour.
  const auto flagKey = TagManager::divergenceFlagKey(*valueKey);
  if (!flagKey) return;
  const MetadataStorage& storage = MetadataStorage::shared();
  // One file whose exifTool flag reads "1" is enough to turn the whole cell orange.
  const bool divergent = std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) {
    return storage.getStringValue(node->absolutePath, *flagKey, MetadataSource::exifTool) == "1";
  });
  if (divergent) nameLabel->setTextColor(Color::systemOrangeColor());
}

}  // namespace pellora
