#pragma once
// A local command channel through which an end-to-end test drives the running program as a user
// would: it finds widgets by their views' identifiers, reads their state, clicks, types, opens menu
// items and takes a picture of a window. Off unless $PELLORA_AUTOMATION_SOCKET names the socket,
// whose folder must be the user's own and closed to everyone else (mode 0700).
//
// One request per line, one reply per line ("ok" or "error", a tab, then the answer). Arguments
// follow the command, separated by tabs; "\t", "\n" and "\\" escape those characters.
//   ping | windows | views | text ID | rows ID | cell ID ROW COLUMN | selected ID | clickrow ID ROW |
//   click ID | type ID TEXT | key ID KEYS | menu TOP ITEM | clipboard TEXT | screenshot PATH |
//   map ID | mapclick ID LATITUDE LONGITUDE | defaults KEY VALUE | probe NAME |
//   press KEYS | keydown KEYS | keyup KEYS | write TEXT | focus
// ID is a view's identifier, or "@" and its class name, or "?" and its tooltip or accessibility
// label, for a view built without one; with
// "#N" after it for the N-th (from 0, in tree order) where several views share it. A table's
// requests name the table or a view around it; cells answer their text fields' values (or their
// tooltip), COLUMN is an index or a column's identifier. "map" answers the region shown and the
// annotations; "mapclick" clicks whatever lies over that place of the map. "defaults" stores a
// setting (its value in JSON) as a user would change it; "probe" reads a text the program
// offers for checking (AutomationProbes). "press", "keydown", "keyup" and "write" go to whatever
// holds the keyboard, through the shortcuts first, as keys from the desktop do (KEYS: up to four,
// comma-separated, or "Alt" alone); "focus" answers the first responder of the active window and
// the rectangle ("x,y,w,h") of the focus ring in the window's picture, empty while none shows.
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
