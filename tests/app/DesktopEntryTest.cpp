// The desktop entry offers "Open with" for every kind of file the program names as its own: the
// pictures it reads, the movies and sounds it reads, and those it previews, each by the type the
// desktop's MIME database gives its name, and by the type the desktop's file tool gives its content.
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ContentType.h"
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

// Every extension the program reads or previews, lower case, each once.
std::set<std::string> programExtensions() {
  std::set<std::string> extensions;
  for (const auto* list : {&platform::imageFileTypes(), &AVKitHelper::shared().supportedFileExtensions,
                           &views::ImagePreviewView::previewableExtensions()}) {
    extensions.insert(list->begin(), list->end());
  }
  return extensions;
}

// Names this desktop's MIME database does not know, with the type other systems give them.
const std::map<std::string, std::string>& typesKnownElsewhere() {
  static const std::map<std::string, std::string> types = {
      {"avci", "image/avci"}, {"bwf", "audio/x-wav"}, {"caf", "audio/x-caf"},           {"cdda", "audio/x-aiff"},
      {"eac3", "audio/eac3"}, {"exv", "image/x-exv"}, {"heics", "image/heic-sequence"}, {"jfif", "image/jpeg"},
      {"pgf", "image/x-pgf"}, {"sdv", "video/3gpp"},  {"srw", "image/x-samsung-srw"},   {"wave", "audio/x-wav"},
  };
  return types;
}

// The type's names as the desktop knows them: itself, and its canonical name and aliases.
QStringList namesOf(const QString& type) {
  QStringList names{type};
  const QMimeType known = QMimeDatabase().mimeTypeForName(type);
  if (known.isValid()) names << known.name() << known.aliases();
  return names;
}

bool offersAny(const std::set<std::string>& offered, const QStringList& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const QString& name) { return offered.contains(name.toStdString()); });
}

}  // namespace

TEST(DesktopEntry, OffersTheTypeOfEveryNameTheProgramReads) {
  const std::set<std::string> offered = entryTypes();
  ASSERT_FALSE(offered.empty());
  EXPECT_TRUE(offered.contains("inode/directory"));
  const QMimeDatabase database;
  for (const std::string& extension : programExtensions()) {
    SCOPED_TRACE(extension);
    // A name the desktop gives several types (".jpx") needs one of them.
    const QList<QMimeType> types = database.mimeTypesForFileName(QString::fromStdString("name." + extension));
    QStringList names;
    for (const QMimeType& type : types) names << type.name() << type.aliases();
    const auto elsewhere = typesKnownElsewhere().find(extension);
    if (elsewhere != typesKnownElsewhere().end()) {
      // Known here too: the table is out of date.
      EXPECT_TRUE(types.isEmpty()) << names.join(", ").toStdString();
      EXPECT_TRUE(offered.contains(elsewhere->second)) << elsewhere->second;
      continue;
    }
    ASSERT_FALSE(types.isEmpty()) << "no type is known for this name";
    EXPECT_TRUE(offersAny(offered, names)) << names.join(", ").toStdString();
  }
}

// What the file tool (libmagic) says of real files of the program's kinds: a movie called .wmv is
// "video/x-ms-asf", Dolby Digital sound "audio/vnd.dolby.dd-raw".
TEST(DesktopEntry, OffersTheTypeOfTheContentOfEveryKindOfFileTheProgramReads) {
  const std::set<std::string> offered = entryTypes();
  const std::set<std::string> extensions = programExtensions();
  std::set<std::string> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PELLORA_TEST_FIXTURES)) {
    std::string extension = entry.path().extension().string();
    if (extension.empty()) continue;
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!extensions.contains(extension)) continue;
    const auto type = platform::mimeTypeOf(entry.path().string());
    ASSERT_TRUE(type.has_value()) << entry.path();
    if (*type == "application/octet-stream") continue;  // content the tool does not know
    seen.insert(*type);
    EXPECT_TRUE(offersAny(offered, namesOf(QString::fromStdString(*type)))) << entry.path() << ": " << *type;
  }
  EXPECT_TRUE(seen.contains("video/x-ms-asf"));
  EXPECT_TRUE(seen.contains("audio/vnd.dolby.dd-raw"));
  EXPECT_GT(seen.size(), 12u);
}

}  // namespace pellora
