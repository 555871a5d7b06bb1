/*
 * Turns paths into one byte message and back: messageOf writes it, isWhole tells a complete read
 * from a partial one, and pathsOf splits it.
 */
#include "platform/qt/HandOverMessage.h"

#include <QList>

namespace pellora::platform {

QByteArray messageOf(const std::vector<std::string>& paths) {
  QByteArray message;
  for (const std::string& file : paths) {
    // An empty path would put two zero bytes in mid-message, which isWhole takes as the end.
    if (!file.empty()) message += QByteArray::fromStdString(file) + '\0';
  }
  return message + '\0';
}

bool isWhole(const QByteArray& message) {
  return message == QByteArray(1, '\0') || message.endsWith(QByteArray(2, '\0'));
}

std::vector<std::string> pathsOf(const QByteArray& message) {
  std::vector<std::string> paths;
  for (const QByteArray& path : message.split('\0')) {
    if (!path.isEmpty()) paths.push_back(path.toStdString());
  }
  return paths;
}

}  // namespace pellora::platform
