#pragma once
// Keeps the flat file list of the stored sources, sorted by the model's two orders, and renders it
// in the chosen output format. Each change it watches launches one kind of work: a change of the
// sources a scan (cancelling all queued work), a change of a sort order a re-sort (cancelling the
// earlier ones and the renderings, whose list it replaces), a change of the format, the columns or
// an output option a rendering (a change of the columns cancels the renderings of the old ones and
// goes ahead of a re-sort, which is made again after it). A sort that waits for files to be read is
// always a re-sort's, and a rendering that waits for them stops once cancelled, so the user's next
// step can abandon either; meanwhile the list holds every file as walked. The work runs one
// operation at a time on
// the engine's own queue, never on the main thread; results are handed over on the engine's serial
// queue and the item tables are refreshed on the main queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/FlatFileList.h"
#include "catalogue/ListedNodes.h"
#include "filelist/OutputEngineViewModel.h"
#include "filelist/OutputFormatType.h"
#include "filelist/SourceListData.h"
#include "location/DataModelSnapshot.h"
#include "location/OutputFormatIndexEnum.h"
#include "platform/core/OperationQueue.h"
#include "platform/core/SerialQueue.h"
#include "toolkit/variables/KVOResponder.h"

namespace pellora {

class DataModel;
class ScannerOperation;
class ReSortFlatFileListOperation;

class OutputEngine : public std::enable_shared_from_this<OutputEngine> {
 public:
  using OutputFormats = std::map<OutputFormatIndexEnum, std::shared_ptr<const OutputFormatType>>;
  // Hands the list (absent before the first scan) to the item tables; called on the main queue.
  using PreviewTableUpdater = std::function<void(const std::shared_ptr<const FlatFileList>& flatFileList)>;

  // The engine with a format for each output format there is; it starts nothing.
  static std::shared_ptr<OutputEngine> make();
  // The engine with the given formats (a format left out renders nothing).
  static std::shared_ptr<OutputEngine> make(OutputFormats outputFormats);
  // Cancels what is queued and waits for the running operation.
  ~OutputEngine();
  OutputEngine(const OutputEngine&) = delete;
  OutputEngine& operator=(const OutputEngine&) = delete;

  // On the main thread, once: observes the model and the stored lists, then launches the first
  // scan. Without a model nothing happens.
  void startListening(std::shared_ptr<DataModel> dataModel);
  // Set by the main window before the engine starts; a refresh without one is a programming error.
  void setPreviewTableUpdater(PreviewTableUpdater updater);

  void launchScanOperation();
  // On the main thread: a scan of the list stored when the main queue's turn ends. Changes of the
  // sources within one turn give one scan: Reload empties the list and fills it again, and a scan
  // of the empty list in between would drop every file, and the selection, until the rescan.
  void scheduleScan();
  // A re-sort in the model's orders, of the list current when it starts; earlier ones are cancelled.
  void launchReSortOperation();
  void launchOutputOperation(const DataModelSnapshot& dataModelSnapshot, std::shared_ptr<const FlatFileList> flatFileList);

  // Called by the operations on their own thread when they are done.
  void scanOperationFinished(ScannerOperation& scanOperation);
  // A scan that was cancelled hands in the nodes it made: no list holds them.
  void scanOperationCancelled(std::vector<std::shared_ptr<Node>> nodes);
  void reSortOperationFinished(ReSortFlatFileListOperation& reSortOperation);
  void outputOperationFinished(const OutputFormatOperationType& outputOperation);

  void updatePreviewTable();

  // The progress of the running operation, or ready; waits for the serial queue, never for the main thread.
  OutputEngineViewModel createOutputEngineViewModel();
  // Whether nothing is queued, running or being handed over (for tests and benchmarks).
  bool isIdle();
  // The operations queued or running (for tests that watch them while the engine goes).
  std::vector<std::shared_ptr<platform::Operation>> operations() const { return operationQueue.operations(); }
  // The current sorted list, absent until the first scan has finished.
  std::shared_ptr<const FlatFileList> flatFileList();
  // The text of the last finished rendering.
  std::optional<std::string> currentOutputString();
  // The number of files of the current list.
  std::optional<std::int64_t> currentFileCount();

 private:
  explicit OutputEngine(OutputFormats outputFormats);
  // Renders the current list with a new snapshot, when there is a list.
  void renderCurrentList();
  // On serialQueue: makes the list current and follows it with a rendering (a list not `sorted`,
  // one that waits for its reads, with a re-sort instead) and a table refresh; after a scan, the
  // files that left the list are withdrawn from the readers and the map.
  void handOver(std::shared_ptr<const FlatFileList> list, const DataModelSnapshot& snapshot, bool afterScan,
                bool sorted);
  // Cancels every operation queued or running that `matches`; true when there was one.
  bool cancelOperations(bool (*matches)(const platform::Operation&));
  // Cancels every re-sort queued or running (one waiting for its reads stops between two reads);
  // true when there was one.
  bool cancelReSorts();
  // Cancels every rendering queued or running (one under way stops before its next file).
  void cancelRenderings();
  // Whether a re-sort is queued or running, not cancelled.
  bool reSortIsQueued();
  // On serialQueue: withdraws the files that no source of the stored list covers any more and
  // takes them out of the current list; true when there were any.
  bool withdrawOutsideSources();

  // Written on serialQueue only.
  std::shared_ptr<const FlatFileList> flatFileList_;
  ListedNodes listedNodes_;
  // The stored sources as last seen by a scan's launch; none before the first.
  std::optional<SourceListData::Coverage> sources_;
  std::vector<std::unique_ptr<KVOResponder>> kvoResponders;
  platform::SerialQueue serialQueue{"outputEngineSerialQueue"};
  platform::OperationQueue operationQueue{"mainOperationQueue", 1};
  std::shared_ptr<const std::string> currentOutputString_;  // the finished rendering's own text
  std::optional<std::int64_t> currentFileCount_;
  const OutputFormats outputFormats;

  std::shared_ptr<DataModel> dataModel;
  PreviewTableUpdater previewTableUpdater;
  // Set while the engine goes: hand-overs then launch nothing more.
  std::atomic<bool> stopping{false};
  std::atomic<int> pendingHandOvers{0};
  std::atomic<bool> scanScheduled_{false};
};

}  // namespace pellora
