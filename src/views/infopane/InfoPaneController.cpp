/*
 * Runs the info pane. build() creates a wall holding a segmented control over a bordered,
 * scrolling two-column table, and ties both to the data model: the chosen segment becomes
 * infoPaneCategory, and a category change reloads the table and sets the selected segment. The
 * rows are recomputed from the category on every table query. Each selection change recomputes
 * whether the XMP rows show. While they are hidden, the controller registers as a data observer on
 * each selected node, and the first arriving extract data that shows XMP reveals the rows and ends
 * all watching.
 */
#include "views/infopane/InfoPaneController.h"

#include <algorithm>

#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"
#include "location/DataModel.h"
#include "toolkit/bricks/BricksFactory.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "views/infopane/InfoPaneColumnTableCellView.h"
#include "views/infopane/InfoPaneTableCellView.h"

namespace pellora {

using platform::Color;
using platform::LayoutAttribute;

namespace {
// "XMPPresent" is stored under the extract script's source; the pane registers for that source
// through a key the catalogue maps to it ("XMPPresent" itself has no mapping).
constexpr const char* xmpPresentKey = "XMPPresent";
// The registration key the catalogue maps to the extract source; xmpPresentKey has no mapping of
// its own.
constexpr const char* extractSourceKey = "GPSDataAvailable";
constexpr MetadataSource extractSource = MetadataSource::exifTool;

// Drops the "-" separator entries, so segment i matches the i-th real category, and that index is
// what gets stored as the category.
std::vector<std::string> withoutSeparators(const std::vector<std::string>& entries) {
  std::vector<std::string> kept;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept), [](const auto& e) { return e != "-"; });
  return kept;
}
}  // namespace

InfoPaneController::InfoPaneController(std::shared_ptr<DataModel> dataModel,
                                       DarkModeListenerRegistration registerDarkModeListener)
    : dataModel_(std::move(dataModel)), registerDarkModeListener_(std::move(registerDarkModeListener)) {}

// Unregisters from every node still being watched.
InfoPaneController::~InfoPaneController() { stopObservingXMP(); }

void InfoPaneController::build() {
  mainWall = std::make_shared<Wall>();
  setView(mainWall);
  buildSegmentedControl();
  buildTable();

  // The listeners capture the controller weakly and do nothing once it is gone.
  const std::weak_ptr<InfoPaneController> weakSelf = weak_from_this();
  dataModel_->infoPaneCategory->addColdListener([weakSelf](const std::int64_t&) {
    if (auto self = weakSelf.lock()) self->tableView->reloadData();
  });
  // Fills the rows once for the category current at build time.
  tableView->reloadData();
  // Each new selection redoes the XMP check and the watching.
  dataModel_->selectedNodes->addHotListener([weakSelf](const std::vector<std::shared_ptr<Node>>&) {
    if (auto self = weakSelf.lock()) self->handleSelectionChanged();
  });
}

void InfoPaneController::buildSegmentedControl() {
  const TagManager& tags = TagManager::shared();
  const auto titles = withoutSeparators(tags.localizedBriefTagCategories);
  const auto toolTips = withoutSeparators(tags.localizedTagCategories);
  const std::weak_ptr<InfoPaneController> weakSelf = weak_from_this();
  auto factory = mainWall->factory();
  segmentedControl = factory->segmentedControl(
      titles,
      [weakSelf](int segment) {
        // The segment index is stored as the category. The category listener below then sets the
        // same segment again.
        if (auto self = weakSelf.lock()) self->dataModel_->infoPaneCategory->setValue(segment);
      },
      [&](LayoutConstraintMaker& maker) {
        LayoutConstraintMakerWithRelation(maker, *mainWall)
            .place(LayoutAttribute::top, LayoutAttribute::top)
            .place(LayoutAttribute::left, LayoutAttribute::left)
            .place(LayoutAttribute::right, LayoutAttribute::right);
        // Lowers the priority of the maker's last constraint, the one from the right placement.
        // With the high hugging and low compression priorities below, the control is not held to
        // the wall's right edge.
        maker.constraints().back()->setPriority(platform::layoutPriority::defaultLow);
      });
  // Bounded by both lists, so a length mismatch never reads past either one.
  for (std::size_t i = 0; i < toolTips.size() && i < titles.size(); ++i) {
    segmentedControl->setToolTip(toolTips[i], static_cast<int>(i));
  }
  segmentedControl->setSegmentStyle(platform::SegmentStyle::smallSquare);
  segmentedControl->setControlSize(platform::ControlSize::mini);
  segmentedControl->setFont(platform::Font::systemFont(platform::ControlSize::mini));
  segmentedControl->setContentCompressionResistancePriority(platform::layoutPriority::defaultLow,
                                                            platform::Orientation::horizontal);
  segmentedControl->setContentHuggingPriority(platform::layoutPriority::defaultHigh, platform::Orientation::horizontal);

  dataModel_->infoPaneCategory->addHotListener([weakSelf](const std::int64_t& category) {
    auto self = weakSelf.lock();
    if (!self) return;
    // A category with no matching segment deselects all segments. For example, 7 with five
    // segments gives -1.
    const bool valid = category >= 0 && category < self->segmentedControl->segmentCount();
    self->segmentedControl->setSelectedSegment(valid ? static_cast<int>(category) : -1);
  });
}

void InfoPaneController::buildTable() {
  tableView = std::make_shared<platform::TableView>();
  tableView->setUsesAlternatingRowBackgroundColors(true);
  tableView->setDataSource(this);
  tableView->setDelegate(this);
  tableView->setAllowsMultipleSelection(true);
  auto tagColumn = std::make_shared<platform::TableColumn>("tag");
  tagColumn->setMinWidth(240);
  tableView->addTableColumn(tagColumn);
  tableView->addTableColumn(std::make_shared<platform::TableColumn>("value"));
  tableView->setRowHeight(24);
  tableView->setIntercellSpacing(platform::Size(0, 0));
  // Held weakly so the dark-mode listener does nothing once the table is gone.
  const std::weak_ptr<platform::TableView> weakTable = tableView;
  registerDarkModeListener_(weak_from_this(), [weakTable](bool dark) {
    if (auto table = weakTable.lock()) table->setBackgroundColor(dark ? Color::gray(0.1) : Color::white());
  });

  scrollView = std::make_shared<platform::ScrollView>();
  scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView->setContentView(std::make_shared<FlippedClipView>());
  scrollView->setDocumentView(tableView);
  scrollView->setDrawsBackground(false);
  scrollView->setBackgroundColor(Color::clear());
  scrollView->setHasVerticalScroller(true);
  scrollView->setHasHorizontalScroller(false);
  scrollView->setScrollerControlSize(platform::ControlSize::mini);
  scrollView->setAutohidesScrollers(true);

  auto border = std::make_shared<Wall>();
  border->setTranslatesAutoresizingMaskIntoConstraints(false);
  border->drawTopBorder = border->drawBottomBorder = border->drawLeftBorder = border->drawRightBorder = true;
  border->borderColor = Color::controlShadowColor();
  border->addSubview(scrollView);
  LayoutConstraintMaker scrollMaker(*scrollView);
  // The 1-point inset on each side keeps the border's four drawn lines visible around the scroll
  // view.
  LayoutConstraintMakerWithRelation(scrollMaker, *border)
      .pin(LayoutAttribute::left, LayoutAttribute::left, 1)
      .pin(LayoutAttribute::top, LayoutAttribute::top, 1)
      .pin(LayoutAttribute::right, LayoutAttribute::right, -1)
      .pin(LayoutAttribute::bottom, LayoutAttribute::bottom, -1);
  border->addConstraints(scrollMaker.constraints());

  mainWall->addSubview(border);
  LayoutConstraintMaker borderMaker(*border);
  LayoutConstraintMakerWithRelation(borderMaker, *segmentedControl)
      .pin(LayoutAttribute::left, LayoutAttribute::left, 0)
      .pin(LayoutAttribute::top, LayoutAttribute::bottom, -1);
  LayoutConstraintMakerWithRelation(borderMaker, *mainWall)
      .place(LayoutAttribute::right, LayoutAttribute::right)
      .pin(LayoutAttribute::bottom, LayoutAttribute::bottom, 0);
  mainWall->addConstraints(borderMaker.constraints());
}

std::vector<std::string> InfoPaneController::effectiveColumnIDs() const {
  const std::int64_t category = dataModel_->infoPaneCategory->value();
  // Any category outside 0–4 gives an empty table.
  if (category < 0 || category > 4) return {};
  const TagManager& tags = TagManager::shared();
  const auto found = tags.columnIDArrayForDescriptiveTag.find(static_cast<DescriptiveTagSpace>(category));
  if (found == tags.columnIDArrayForDescriptiveTag.end()) return {};
  std::vector<std::string> ids;
  for (const auto& id : found->second) {
    // The XMP columns are skipped until xmpBlockVisible is set. Category 2, for example, lists its
    // ids without them.
    if (xmpBlockVisible || !TagManager::isXMPColumn(id)) ids.push_back(id);
  }
  return ids;
}

// Rebuilt on each call, so the row count and the cells agree as long as the category and XMP
// visibility stay the same between queries.
int InfoPaneController::numberOfRows(platform::TableView&) { return static_cast<int>(effectiveColumnIDs().size()); }

std::optional<std::string> InfoPaneController::objectValueFor(int row) const {
  const auto ids = effectiveColumnIDs();
  // Out-of-range rows give nullopt, which viewFor turns into no view.
  if (row < 0 || row >= static_cast<int>(ids.size())) return std::nullopt;
  return ids[static_cast<std::size_t>(row)];
}

std::shared_ptr<platform::View> InfoPaneController::viewFor(platform::TableView& table,
                                                            const platform::TableColumn& column, int row) {
  const auto id = objectValueFor(row);
  if (!id) return nullptr;
  // A new cell is made for every request; none are reused.
  if (column.identifier() == "tag") return std::make_shared<InfoPaneColumnTableCellView>(*id, table, row);
  if (column.identifier() == "value") {
    // A location row named IPTC shows the IPTC copy alone; the XMP rows show the XMP copy.
    const std::string valueKey = TagManager::iptcCopyKey(*id).value_or(*id);
    return InfoPaneTableCellView::make(dataModel_->selectedNodes->value(), valueKey);
  }
  return nullptr;
}

namespace {
bool carriesXMP(const Node& node) {
  // Only the exact string "1" counts as carrying an XMP packet.
  return MetadataStorage::shared().getStringValue(node.absolutePath, xmpPresentKey, extractSource) == "1";
}
}  // namespace

bool InfoPaneController::computeXMPBlockVisible() const {
  const auto nodes = dataModel_->selectedNodes->value();
  // An empty selection gives false.
  return std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return carriesXMP(*node); });
}

void InfoPaneController::stopObservingXMP() {
  for (const auto& node : xmpObservedNodes) node->remove(*this, extractSource);
  xmpObservedNodes.clear();
}

void InfoPaneController::handleSelectionChanged() {
  // Stops watching the old nodes before the new selection is judged.
  stopObservingXMP();
  xmpBlockVisible = computeXMPBlockVisible();
  // Watching is needed only while the rows are hidden. Once they are shown, only a new selection
  // can hide them again.
  if (!xmpBlockVisible) {
    // This requires the controller to be owned by a shared_ptr.
    const std::shared_ptr<DataIsReadyObserver> observer = shared_from_this();
    for (const auto& node : dataModel_->selectedNodes->value()) {
      // Registered under extractSourceKey, which the catalogue maps to extractSource.
      node->addDataObserver(observer, extractSourceKey);
      xmpObservedNodes.push_back(node);
    }
  }
  tableView->reloadData();
}

void InfoPaneController::update(MetadataSource source) {
  // Changes from any other metadata source are ignored.
  if (source != extractSource) return;
  // Rechecks every selected node, so this path can either show or hide the rows. The table is
  // reloaded only when visibility actually flips.
  const bool visible = computeXMPBlockVisible();
  if (visible != xmpBlockVisible) {
    xmpBlockVisible = visible;
    tableView->reloadData();
  }
  // Once the rows are visible, nothing but a new selection changes them, so watching ends.
  if (xmpBlockVisible) stopObservingXMP();
}

void InfoPaneController::dataIsReady(MetadataSource source, Node& node) {
  // Watched only while hidden, and every other selected file has been looked at before: the block
  // shows once this file carries XMP.
  if (source != extractSource || xmpBlockVisible || !carriesXMP(node)) return;
  // The flag is set and the table reloaded before watching stops, so the rows appear even though
  // this call came from a watched node.
  xmpBlockVisible = true;
  tableView->reloadData();
  stopObservingXMP();
}

}  // namespace pellora
