#pragma once
// The HTML table alone, for pasting into an editor: no page head or end, and everything shifted two
// indentation levels to the left, so the text starts with "<table>" at the margin. The engine keeps
// the text like any other; the clipboard is left alone.
#include <memory>

#include "filelist/HTMLOutputFormat.h"

namespace pellora {

class CopyToHTMLEditorOutputOperation : public HTMLOutputOperation {
 public:
  using HTMLOutputOperation::HTMLOutputOperation;

  std::int64_t disIndentBy() const override { return 2; }
  std::string htmlHeader() override { return ""; }
  std::string htmlFooter() override { return ""; }
};

class CopyToHTMLEditorOutputFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
