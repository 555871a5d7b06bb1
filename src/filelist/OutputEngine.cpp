#include "filelist/OutputEngine.h"

#include <algorithm>
#include <iterator>

#include "catalogue/MetadataStorage.h"
#include "filelist/CSVOutputFormat.h"
#include "filelist/CopyToExcelFormat.h"
#include "filelist/CopyToHTMLEditorOutputFormat.h"
#include "filelist/HTMLOutputFormat.h"
#include "filelist/JSONOutputFormat.h"
#include "filelist/ReSortFlatFileListOperation.h"
#include "filelist/TSVOutputFormat.h"
#include "filelist/ScannerOperation.h"
#include "filelist/ColumnListData.h"
#include "filelist/SourceListData.h"
#include "location/DataModel.h"
#include "platform/core/ActivitySignal.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/UserDefaults.h"
#include "readers/DataCoordinator.h"

namespace pellora {
namespace {
SortMode firstSortModeFor(StepperMode mode) {
  switch (mode) {
    case StepperMode::sublocation: return SortMode::subLocationAscending;
    case StepperMode::province: return SortMode::provinceAscending;
    case StepperMode::country: return SortMode::countryAscending;
    case StepperMode::city: return SortMode::cityAscending;
    case StepperMode::inactive: break;
  }
  return SortMode::nameAndSequenceAscending;
}

// A format for each output format there is.
OutputEngine::OutputFormats standardOutputFormats() {
  return {{OutputFormatIndexEnum::CSV, std::make_shared<CSVOutputFormat>()},
          {OutputFormatIndexEnum::TSV, std::make_shared<TSVOutputFormat>()},
          {OutputFormatIndexEnum::JSON, std::make_shared<JSONOutputFormat>()},
          {OutputFormatIndexEnum::HTML, std::make_shared<HTMLOutputFormat>()},
          {OutputFormatIndexEnum::CopyToHTML, std::make_shared<CopyToHTMLEditorOutputFormat>()},
          {OutputFormatIndexEnum::CopyToExcel, std::make_shared<CopyToExcelFormat>()}};
}
}  // namespace

std::shared_ptr<OutputEngine> OutputEngine::make() { return make(standardOutputFormats()); }

std::shared_ptr<OutputEngine> OutputEngine::make(OutputFormats outputFormats) {
  return std::shared_ptr<OutputEngine>(new OutputEngine(std::move(outputFormats)));
}

OutputEngine::OutputEngine(OutputFormats outputFormats) : outputFormats(std::move(outputFormats)) {}

OutputEngine::~OutputEngine() {
  stopping = true;
  kvoResponders.clear();
  // A hand-over under way may still queue a rendering or a re-sort; once it is done, later ones see
  // `stopping` and queue nothing, so the wait below covers every operation that will ever report.
  serialQueue.sync([] {});
  operationQueue.cancelAllOperations();
  operationQueue.waitUntilAllOperationsAreFinished();
  serialQueue.sync([] {});  // hand-overs of the last reports finish before the members go
}

void OutputEngine::setPreviewTableUpdater(PreviewTableUpdater updater) { previewTableUpdater = std::move(updater); }

void OutputEngine::startListening(std::shared_ptr<DataModel> newModel) {
  if (!newModel) return;
  dataModel = std::move(newModel);
  const std::weak_ptr<OutputEngine> weakEngine = weak_from_this();
  auto& defaults = platform::UserDefaults::standard();
  const auto observe = [&](const char* key, std::function<void(OutputEngine&)> reaction) {
    kvoResponders.push_back(std::make_unique<KVOResponder>(
        key, defaults, false, [weakEngine, reaction](platform::UserDefaults&, const std::string&) {
          if (const auto engine = weakEngine.lock()) reaction(*engine);
        }));
  };
  // Listeners of the model are never removed: they hold the engine weakly.
  const auto withEngine = [weakEngine](auto reaction) {
    return [weakEngine, reaction](const auto&) {
      if (const auto engine = weakEngine.lock()) reaction(*engine);
    };
  };

  observe(SourceListData::storageKey, [](OutputEngine& engine) { engine.scheduleScan(); });
  observe(ColumnListData::storageKey, [](OutputEngine& engine) {
    // A re-sort waiting for its reads would hold the rendering back: it is made again after it.
    // Renderings of the old columns, maybe waiting for reads too, are overtaken by this one.
    const bool abandoned = engine.cancelReSorts();
    engine.cancelRenderings();
    engine.renderCurrentList();
    engine.updatePreviewTable();
    if (abandoned) engine.launchReSortOperation();
  });
  DataModel& model = *dataModel;
  model.stepperMode->addColdListener([weakEngine](const StepperMode& mode) {
    if (const auto engine = weakEngine.lock()) engine->dataModel->firstSortMode->setValue(firstSortModeFor(mode));
  });
  const auto rescan = withEngine([](OutputEngine& engine) { engine.scheduleScan(); });
  model.processFiles->addColdListener(rescan);
  model.processFolders->addColdListener(rescan);
  model.processSubFolders->addColdListener(rescan);
  observe("outputFormat", [](OutputEngine& engine) { engine.renderCurrentList(); });
  // Another order: the re-sort's list is rendered once sorted, with a newer snapshot than any
  // rendering queued or under way, which would only hold the re-sort back.
  const auto resort = withEngine([](OutputEngine& engine) {
    engine.cancelRenderings();
    engine.launchReSortOperation();
  });
  model.firstSortMode->addColdListener(resort);
  model.secondSortMode->addColdListener(resort);
  const auto render = withEngine([](OutputEngine& engine) { engine.renderCurrentList(); });
  model.boolValuesMode->addColdListener(render);
  model.nullValuesMode->addColdListener(render);
  model.dateFormatMode->addColdListener(render);
  model.multiLineMode->addColdListener(render);
  model.linebreaksMode->addColdListener(render);
  model.quoteStrings->addColdListener(render);
  model.includeColumnTitlesMode->addColdListener(render);
  model.htmlIndentationMode->addColdListener(render);
  model.htmlColumnIdHeaderMode->addColdListener(render);
  model.htmlColumnClassMode->addColdListener(render);
  model.jsonIndentationMode->addColdListener(render);
  model.jsonDateFormatMode->addColdListener(render);

  launchScanOperation();
}

void OutputEngine::launchScanOperation() {
  if (!dataModel) return;
  auto snapshot = dataModel->createSnapshot();
  // The files of a source that has left the list go now, not once the remaining sources have been
  // scanned again (seconds for a large folder): meanwhile they would still be read and written.
  serialQueue.sync([&] {
    sources_.emplace(snapshot.sourceList);
    if (withdrawOutsideSources() && !stopping) updatePreviewTable();
  });
  auto operation = std::make_shared<ScannerOperation>(*this, std::move(snapshot));
  operationQueue.cancelAllOperations();
  operationQueue.addOperation(std::move(operation));
  platform::ActivitySignal::raise();
}

void OutputEngine::scheduleScan() {
  if (scanScheduled_.exchange(true)) return;
  platform::MainQueue::async([weakEngine = weak_from_this()] {
    const auto engine = weakEngine.lock();
    if (!engine) return;
    engine->scanScheduled_ = false;
    engine->launchScanOperation();
  });
}

void OutputEngine::launchReSortOperation() {
  if (!dataModel) return;
  // An earlier re-sort, maybe waiting for its reads, is of older orders: this one sorts the list
  // it finds when it starts, also that of a scan still running (whose orders were older too).
  cancelReSorts();
  operationQueue.addOperation(std::make_shared<ReSortFlatFileListOperation>(*this, flatFileList(), dataModel->createSnapshot()));
  platform::ActivitySignal::raise();
}

namespace {
bool isReSort(const platform::Operation& operation) {
  return dynamic_cast<const ReSortFlatFileListOperation*>(&operation) != nullptr;
}
bool isRendering(const platform::Operation& operation) {
  return dynamic_cast<const OutputFormatOperationType*>(&operation) != nullptr;
}
}  // namespace

bool OutputEngine::cancelOperations(bool (*matches)(const platform::Operation&)) {
  bool cancelled = false;
  for (const auto& operation : operationQueue.operations()) {
    if (!matches(*operation) || operation->isCancelled()) continue;
    operation->cancel();
    cancelled = true;
  }
  return cancelled;
}

bool OutputEngine::cancelReSorts() { return cancelOperations(isReSort); }

void OutputEngine::cancelRenderings() { cancelOperations(isRendering); }

bool OutputEngine::reSortIsQueued() {
  const auto operations = operationQueue.operations();
  return std::any_of(operations.begin(), operations.end(),
                     [](const auto& operation) { return isReSort(*operation) && !operation->isCancelled(); });
}

void OutputEngine::launchOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                         std::shared_ptr<const FlatFileList> list) {
  const auto format = outputFormats.find(dataModelSnapshot.outputFormat);
  if (format == outputFormats.end() || !format->second) return;
  operationQueue.addOperation(format->second->getOutputOperation(dataModelSnapshot, *this, std::move(list)));
  platform::ActivitySignal::raise();
}

void OutputEngine::renderCurrentList() {
  if (!dataModel) return;
  if (const auto list = flatFileList()) launchOutputOperation(dataModel->createSnapshot(), list);
}

void OutputEngine::scanOperationFinished(ScannerOperation& scanOperation) {
  if (!scanOperation.flatFileList) return;
  ++pendingHandOvers;
  serialQueue.async([this, list = scanOperation.flatFileList, snapshot = scanOperation.dataModelSnapshot,
                     sorted = !scanOperation.sortWaitsForReads] {
    handOver(list, snapshot, true, sorted);
    --pendingHandOvers;
  });
}

void OutputEngine::scanOperationCancelled(std::vector<std::shared_ptr<Node>> nodes) {
  if (nodes.empty()) return;
  serialQueue.async([this, nodes = std::move(nodes)] {
    listedNodes_.addUnlisted(nodes);
    withdrawOutsideSources();  // its source may have left the list already
  });
}

void OutputEngine::reSortOperationFinished(ReSortFlatFileListOperation& reSortOperation) {
  if (!reSortOperation.resortedFlatFileList) return;
  ++pendingHandOvers;
  serialQueue.async([this, base = reSortOperation.flatFileList, list = reSortOperation.resortedFlatFileList,
                     snapshot = reSortOperation.dataModelSnapshot] {
    struct Done {
      std::atomic<int>& count;
      ~Done() { --count; }
    } done{pendingHandOvers};
    if (base != flatFileList_) {
      // A newer list arrived since this re-sort began; handing the old one over would drop the
      // newer list's files. Sort the current list instead, in this re-sort's orders.
      if (!stopping && flatFileList_) {
        operationQueue.addOperation(std::make_shared<ReSortFlatFileListOperation>(*this, flatFileList_, snapshot));
        platform::ActivitySignal::raise();
      }
      return;
    }
    handOver(list, snapshot, false, true);
  });
}

void OutputEngine::handOver(std::shared_ptr<const FlatFileList> list, const DataModelSnapshot& snapshot, bool afterScan,
                            bool sorted) {
  flatFileList_ = std::move(list);
  if (afterScan) {
    currentFileCount_ = static_cast<std::int64_t>(flatFileList_->files.size());
    // The file list is what is listed: a file it no longer holds is read, shown and written no more.
    DataCoordinator::shared().withdraw(listedNodes_.makeCurrent(flatFileList_->files));
    // Also one of a source removed while the list was being scanned.
    withdrawOutsideSources();
  }
  if (stopping) return;
  if (sorted) {
    launchOutputOperation(snapshot, flatFileList_);
  } else if (!reSortIsQueued()) {
    // Listed as walked: a re-sort in the scan's orders waits for the reads and renders the sorted
    // list. A re-sort queued since the scan began is of newer orders and does it instead.
    operationQueue.addOperation(std::make_shared<ReSortFlatFileListOperation>(*this, flatFileList_, snapshot));
    platform::ActivitySignal::raise();
  }
  updatePreviewTable();
}

bool OutputEngine::withdrawOutsideSources() {
  if (!sources_) return false;
  const auto outside = listedNodes_.letGoUnless([&](const std::string& path) { return sources_->covers(path); });
  if (outside.empty()) return false;
  DataCoordinator::shared().withdraw(outside);
  if (flatFileList_) {
    auto remaining = std::make_shared<FlatFileList>();
    std::copy_if(flatFileList_->files.begin(), flatFileList_->files.end(), std::back_inserter(remaining->files),
                 [](const std::shared_ptr<Node>& node) { return !node->isWithdrawn(); });
    currentFileCount_ = static_cast<std::int64_t>(remaining->files.size());
    flatFileList_ = std::move(remaining);
  }
  return true;
}

void OutputEngine::outputOperationFinished(const OutputFormatOperationType& outputOperation) {
  serialQueue.sync([&] {
    currentOutputString_ = outputOperation.outputString();
    currentFileCount_ = outputOperation.totalFileCount();
  });
  platform::ActivitySignal::raise();
}

void OutputEngine::updatePreviewTable() {
  platform::MainQueue::async([weakEngine = weak_from_this()] {
    const auto engine = weakEngine.lock();
    if (!engine) return;
    if (!engine->previewTableUpdater) platform::fatal("OutputEngine: no item table to show the file list");
    engine->previewTableUpdater(engine->flatFileList());
  });
}

OutputEngineViewModel OutputEngine::createOutputEngineViewModel() {
  return serialQueue.sync([this] {
    OutputEngineViewModel viewModel;
    viewModel.currentNumberOfMetadataItems = MetadataStorage::shared().itemCounter();
    viewModel.currentNumberOfItems = currentFileCount_.value_or(0);
    const auto operations = operationQueue.operations();
    if (operations.empty()) return viewModel;
    const auto* running = dynamic_cast<const OutputEngineOperationType*>(operations.front().get());
    if (!running) return viewModel;
    viewModel.activeStage = running->type();
    viewModel.currentItemProcessing = running->currentFileCount();
    viewModel.totalItemProcessing = running->totalFileCount();
    viewModel.indeterminateProgress = running->indeterminateProgress();
    return viewModel;
  });
}

bool OutputEngine::isIdle() {
  // A finished scan or re-sort counts its hand-over before it leaves the queue.
  // A scan scheduled for the end of the main queue's turn counts too.
  return !scanScheduled_ && serialQueue.sync([this] { return operationQueue.operationCount() == 0 && pendingHandOvers == 0; });
}

std::shared_ptr<const FlatFileList> OutputEngine::flatFileList() {
  return serialQueue.sync([this] { return flatFileList_; });
}

std::optional<std::string> OutputEngine::currentOutputString() {
  return serialQueue.sync([this]() -> std::optional<std::string> {
    if (!currentOutputString_) return std::nullopt;
    return *currentOutputString_;
  });
}

std::optional<std::int64_t> OutputEngine::currentFileCount() {
  return serialQueue.sync([this] { return currentFileCount_; });
}

}  // namespace pellora
