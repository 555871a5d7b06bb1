#pragma once
// Files opened by their paths' bytes: a name need not be UTF-8 (Latin-1 names from older cameras
// and disks), and a QString file name would replace such bytes with others.
#include <QFile>
#include <string>

namespace pellora::platform {

// Opens `file` for reading on the file at `path`; false when the system cannot open it. The file
// has no name: an image reader goes by its content.
bool openForReading(QFile& file, const std::string& path);

}  // namespace pellora::platform
