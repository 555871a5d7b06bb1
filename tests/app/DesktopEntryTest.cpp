// The desktop entry offers "Open with" for every kind of file the program names as its own: the
// pictures it reads, the movies and sounds it reads, and those it previews, each by the type the
// desktop's MIME database gives its name.
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageProperties.h"
#include "readers/AVKitHelper.h"
#include "views/imagepreview/ImagePreviewView.h"

namespace pellora {
namespace {

std::set<std::string> entryTypes() {
  std::ifstream file(std::string(PELLORA_SOURCE_DIR) + "/packaging/pellora.desktop");
  std::string line;
  std::set<std::string> types;
  while (std::getline(file, line)) {
    if (!line.starts_with("MimeType=")) continue;
    std::stringstream list(line.substr(9));
    for (std::string type; std::getline(list, type, ';');) {
      if (!type.empty()) types.insert(type);
    }
  }
  return types;
}

}  // namespace

TEST(DesktopEntry, OffersEveryKindOfFileTheProgramNamesAsItsOwn) {
  const std::set<std::string> offered = entryTypes();
  ASSERT_FALSE(offered.empty());
  EXPECT_TRUE(offered.contains("inode/directory"));
  std::vector<std::string> extensions = platform::imageFileTypes();
  const auto& media = AVKitHelper::shared().supportedFileExtensions;
  extensions.insert(extensions.end(), media.begin(), media.end());
  const auto& previewed = views::ImagePreviewView::previewableExtensions();
  extensions.insert(extensions.end(), previewed.begin(), previewed.end());
  const QMimeDatabase database;
  int known = 0;
  for (const std::string& extension : extensions) {
    // A name the desktop does not know has no type; one it gives several (".jpx") needs one of them.
    const QList<QMimeType> types = database.mimeTypesForFileName(QString::fromStdString("name." + extension));
    if (types.isEmpty()) continue;
    ++known;
    QStringList names;
    for (const QMimeType& type : types) names << type.name() << type.aliases();
    const bool listed = std::any_of(names.begin(), names.end(),
                                    [&](const QString& name) { return offered.contains(name.toStdString()); });
    EXPECT_TRUE(listed) << extension << ": " << names.join(", ").toStdString();
  }
  EXPECT_GT(known, 40);
}

}  // namespace pellora
