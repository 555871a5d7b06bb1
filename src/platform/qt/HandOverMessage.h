#pragma once
// The message a later start sends the running program: its paths as their bytes, each ended by a
// zero byte; one more zero byte ends the message (no path is empty).
#include <QByteArray>
#include <string>
#include <vector>

namespace pellora::platform {

QByteArray messageOf(const std::vector<std::string>& paths);
// Whether the bytes received so far end a message.
bool isWhole(const QByteArray& message);
std::vector<std::string> pathsOf(const QByteArray& message);

}  // namespace pellora::platform
