#pragma once
// The file list as an HTML page: document type, a head titled "File List" with its character set,
// and a body holding one table, a row per file and a cell per column. Header cells can carry
// identifiers and data cells classes (prefixes qfl_th_ and qfl_td_) for a style sheet. Every value
// and title is written with the characters that HTML gives a meaning (and a few symbols) as entities.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "filelist/OutputFormatType.h"
#include "filelist/RenderingOperation.h"

namespace pellora {

// The text with & > " ' < and the cent, pound, yen, copyright, euro and registered signs as entities.
std::string escapingHTMLEntities(std::string_view text);

class HTMLOutputOperation : public RenderingOperation {
 public:
  HTMLOutputOperation(OutputEngine& outputEngine, const DataModelSnapshot& dataModelSnapshot,
                      std::shared_ptr<const FlatFileList> flatFileList);

  // Indentation levels the whole text is shifted left by.
  virtual std::int64_t disIndentBy() const { return 0; }
  virtual std::string htmlHeader();
  virtual std::string htmlFooter();
  // The indentation of a level, less disIndentBy levels; empty below 1.
  std::string tabs(std::int64_t level) const;
  // One data-cell line: the escaped item in its cell, classed by htmlColumnClassMode.
  std::string formatOneItem(std::string_view item, const std::string& columnId, std::int64_t counter) const;

 protected:
  void render() override;

 private:
  std::string headerCell(const std::string& columnId, std::int64_t number) const;

  const std::string unit;
  const std::string_view lineBreak;
};

class HTMLOutputFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
