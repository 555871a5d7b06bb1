#pragma once
// Runs the local event monitors over the input events of the program's windows as each window
// receives them from the window system (once per event, before any widget sees it); a swallowed
// event goes no further.
#include <QObject>

namespace pellora::platform {

class EventMonitorFilter : public QObject {
 public:
  explicit EventMonitorFilter(QObject* application) : QObject(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pellora::platform
