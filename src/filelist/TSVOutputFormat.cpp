/*
 * Renders the file list as tab-separated text on top of RenderingOperation, appending to
 * outputString_. render writes the optional title row and then one row per listed node, with every
 * cell going through appendCell, which applies the snapshot's quoting and line-break settings.
 * Subclasses can swap the formatter through the protected constructor or override the virtual
 * quoting, encoding and line-break hooks.
 */
#include "filelist/TSVOutputFormat.h"

#include "filelist/ItemOutputFormatter.h"
#include "filelist/OutputText.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora {

// The public constructor always formats items with a CSVItemOutputFormatter built from the same
// snapshot.
TSVOutputOperation::TSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList)
    : TSVOutputOperation(outputEngine, dataModelSnapshot, std::move(flatFileList),
                         std::make_unique<CSVItemOutputFormatter>(dataModelSnapshot)) {}

TSVOutputOperation::TSVOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                                       std::shared_ptr<const FlatFileList> flatFileList,
                                       std::unique_ptr<MetadataItemFormatterType> itemFormatter)
    : RenderingOperation(outputEngine, dataModelSnapshot, std::move(flatFileList), std::move(itemFormatter)) {}

void TSVOutputOperation::addLineBreak() { outputString_ += lineBreak(dataModelSnapshot.linebreaksMode); }

bool TSVOutputOperation::quotesCells() const { return dataModelSnapshot.quoteStrings; }

bool TSVOutputOperation::encodesLineBreaks() const { return dataModelSnapshot.multiLineMode == 1; }

void TSVOutputOperation::appendCell(const std::string& text, bool first) {
  if (!first) outputString_ += '\t';
  // Encoding comes before quote doubling, and doubling happens even when cells are not enclosed:
  // say "hi" becomes say ""hi"", and with quoting it becomes "say ""hi""".
  const std::string cell = doublingQuotes(encodesLineBreaks() ? withEncodedLineBreaksAndTabs(text) : text);
  if (quotesCells()) {
    outputString_ += '"';
    outputString_ += cell;
    outputString_ += '"';
  } else {
    outputString_ += cell;
  }
}

void TSVOutputOperation::render() {
  const auto& columns = dataModelSnapshot.columnList;
  const std::int64_t titles = dataModelSnapshot.includeColumnTitlesMode;
  // Mode 0 writes no title line. Any other value writes one, and whether the mode is 2 is passed
  // to columnTitle as its second argument.
  if (titles != 0) {
    for (size_t column = 0; column < columns.size(); ++column) {
      appendCell(columnTitle(columns[column], titles == 2), column == 0);
    }
    addLineBreak();
  }
  forEachListedRow(columns, [&](Node& node, std::vector<WrappedMetaDataValue>& values) {
    for (size_t column = 0; column < columns.size(); ++column) {
      const std::string& columnId = columns[column];
      const auto* field = nodeFieldValue(node, columnId);
      // A value the node itself provides for the column wins. Otherwise the row's metadata value
      // for that column is moved into the formatter, so each value is used once.
      appendCell(field ? *field : textOf(std::move(values[column]), columnId, *itemFormatter), column == 0);
    }
    addLineBreak();
  });
}

std::shared_ptr<OutputFormatOperation> TSVOutputFormat::getOutputOperation(
    const DataModelSnapshot& dataModelSnapshot, OutputEngine& outputEngine,
    std::shared_ptr<const FlatFileList> flatFileList) const {
  return std::make_shared<TSVOutputOperation>(outputEngine, dataModelSnapshot, std::move(flatFileList));
}

}  // namespace pellora
