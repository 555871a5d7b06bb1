#pragma once
// The HTML table alone, for pasting into an editor: no page head or end, and everything shifted two
// indentation levels to the left, so the text starts with "<table>" at the margin. The finished
// text is put on the pasteboard as HTML (and as plain text).
#include <memory>

#include "filelist/HTMLOutputFormat.h"

namespace pellora {

class CopyToHTMLEditorOutputOperation : public HTMLOutputOperation {
 public:
  using HTMLOutputOperation::HTMLOutputOperation;

  std::int64_t disIndentBy() const override { return 2; }
  std::string htmlHeader() override { return ""; }
  std::string htmlFooter() override { return ""; }

 protected:
  void reported() override;
};

class CopyToHTMLEditorOutputFormat : public OutputFormatType {
 public:
  std::shared_ptr<OutputFormatOperation> getOutputOperation(const DataModelSnapshot& dataModelSnapshot,
                                                            OutputEngine& outputEngine,
                                                            std::shared_ptr<const FlatFileList> flatFileList) const override;
};

}  // namespace pellora
