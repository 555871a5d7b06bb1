#pragma once
// A local command channel through which an end-to-end test drives the running program as a user
// would: it finds widgets by their views' identifiers, reads their state, clicks, types, opens menu
// items and takes a picture of a window. Off unless $PELLORA_AUTOMATION_SOCKET names the socket,
// whose folder must be the user's own and closed to everyone else (mode 0700).
//
// One request per line, one reply per line ("ok" or "error", a tab, then the answer). Arguments
// follow the command, separated by tabs; "\t", "\n" and "\\" escape those characters.
//   ping | windows | views | text ID | rows ID | cell ID ROW COLUMN | selected ID | clickrow ID ROW |
//   click ID | type ID TEXT | key ID KEYS | menu TOP ITEM | clipboard TEXT | screenshot PATH
// A table's requests name the table or a view around it; cells answer their text fields' values.
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace pellora::platform {

class AutomationServer : public QObject {
 public:
  // Starts listening when the variable is set and its folder is safe; logs why it does not.
  static void startIfEnabled();

  // Answers one request line (without its line end); exposed for the program's own tests.
  static QString answer(const QString& line);

 private:
  explicit AutomationServer(QLocalServer* server);
  void acceptConnections();
};

}  // namespace pellora::platform
