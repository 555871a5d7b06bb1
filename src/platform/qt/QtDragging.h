#pragma once
// Drags between our views and the desktop through Qt's drag and drop. File URLs travel as
// text/uri-list (one pasteboard item per URL), plain text as text/plain, and the program's own
// types under a MIME type of their own ("application/x-" + the type, unless it names one).
#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DraggingSession.h"

namespace pellora::platform {

QString mimeFormat(const std::string& type);
// A new QMimeData with what the pasteboard holds; another type of an item that has one already
// in the data keeps the first item's text.
QMimeData* toMimeData(const DraggingPasteboard& pasteboard);
// What the data holds of the given types.
DraggingPasteboard fromMimeData(const QMimeData& data, const std::vector<std::string>& types);

// Runs drags with QDrag from the source view's widget; the drag's own event loop runs until the
// drop, after which the session ends.
class QtDraggingSessionBackend : public DraggingSession::Backend {
 public:
  void begin(View& source, const DraggingPasteboard& pasteboard, const Rect& imageRect,
             DraggingSession::Ended ended) override;
};

}  // namespace pellora::platform
