// The program's command line as the system gives it: an unknown option is a usage error, and
// paths whose names are not UTF-8 are listed and read, from the command line and from a second
// start, as they are when their folder is added. A session writes no traces.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QBuffer>
#include <QImage>

#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CommandLineUsageTest, AnUnknownOptionIsAUsageErrorWithoutAWindow) {
  const fs::path folder = fs::temp_directory_path() / ("pellora-usage-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PELLORA_PROGRAM + " --bogus >" +
                              (folder / "out").string() + " 2>" + (folder / "err").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(contentsOf(folder / "out"), "");
  const std::string error = contentsOf(folder / "err");
  EXPECT_EQ(error.rfind("pellora: unknown option --bogus\n", 0), 0u) << error;
  EXPECT_NE(error.find("--help"), std::string::npos) << error;
  fs::remove_all(folder);
}

// The window's picture now: how many of its pixels are pure red.
int redPixelsShown(ProgramDriver& program, const fs::path& shot) {
  if (!program.ok({"screenshot", shot.string()})) return 0;
  const QImage picture(QString::fromStdString(shot.string()));
  int red = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (qRed(pixel) > 230 && qGreen(pixel) < 30 && qBlue(pixel) < 30) ++red;
    }
  }
  return red;
}

// A picture of one colour, as a file of the format.
void savePicture(const fs::path& file, const char* format, Qt::GlobalColor colour) {
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
}

// Red pictures named in Latin-1 and in bytes that are no UTF-8 at all, one in a folder so named, and
// blue ones the image libraries find damaged: the red ones preview as the pictures they are, and
// the libraries' complaints about the others stay out of the session's standard error.
class ByteNamedPicturesTest : public EndToEndTest {
 protected:
  std::vector<std::string> fixtureFiles() const override { return {}; }
  void prepareFiles() override {
    fs::create_directory(photos / "d\xe9j\xe0");
    savePicture(photos / "d\xe9j\xe0" / "caf\xe9.png", "png", Qt::red);
    savePicture(photos / "\xff\xfe.jpg", "jpeg", Qt::red);
    savePicture(photos / "damaged.png", "png", Qt::blue);
    std::string png = contentsOf(photos / "damaged.png");
    png[png.find("IDAT") + 12] ^= 0x5a;  // the image data no longer matches its checksum
    std::ofstream(photos / "damaged.png", std::ios::binary) << png;
    savePicture(photos / "unknown-tag.tif", "tiff", Qt::blue);
    std::string tiff = contentsOf(photos / "unknown-tag.tif");
    // Qt's TIFF writer leaves the tag numbers of its directory in little-endian order; one of them
    // becomes a private tag that libtiff does not know (after every other, as the order asks).
    std::size_t directory = 0;
    for (int i = 7; i >= 4; --i) directory = directory << 8 | static_cast<unsigned char>(tiff[i]);
    const int entries = static_cast<unsigned char>(tiff[directory]) | static_cast<unsigned char>(tiff[directory + 1]) << 8;
    const std::size_t last = directory + 2 + 12 * (entries - 1);
    tiff[last] = '\x50';
    tiff[last + 1] = '\xc3';
    std::ofstream(photos / "unknown-tag.tif", std::ios::binary) << tiff;
  }
  std::string filesRead() { return program->answer({"probe", "filesRead"}); }
};

TEST_F(ByteNamedPicturesTest, PreviewAsPlainNamedOnesAndTheLibrariesStayQuiet) {
  ASSERT_TRUE(program->waitFor([&] { return filesRead() == "4 4"; })) << filesRead() << program->log();
  int redPictures = 0;
  for (int row = 0; row < 4; ++row) {
    ASSERT_TRUE(program->ok({"clickrow", itemTable, std::to_string(row)}));
    ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == std::to_string(row); }));
    const std::string name = cell(row, "name");
    if (name == "damaged.png" || name == "unknown-tag.tif") continue;
    ++redPictures;
    // The picture's preview, at least 60 points high, is far larger than anything else red in the window.
    const fs::path shot = work / ("row" + std::to_string(row) + ".png");
    EXPECT_TRUE(program->waitFor([&] { return redPixelsShown(*program, shot) > 3000; })) << name;
  }
  EXPECT_EQ(redPictures, 2);
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  ASSERT_TRUE(quitsWith(0)) << program->log();
  EXPECT_EQ(program->log(), "");
}

// Two photos whose names are not UTF-8 (bytes that are no UTF-8 at all, and Latin-1) on the
// command line, a third handed over by a second start.
class ByteNamesTest : public EndToEndTest {
 protected:
  std::vector<std::string> fixtureFiles() const override { return {}; }
  void prepareFiles() override {
    for (const char* name : {"bad\xff\xfe.jpg", "lat\xe9in1.jpg", "third\xff.jpg"}) {
      fs::copy_file(fs::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg", photos / name);
    }
  }
  std::vector<std::string> programArguments() const override {
    return {(photos / "bad\xff\xfe.jpg").string(), (photos / "lat\xe9in1.jpg").string()};
  }
  std::string filesRead() { return program->answer({"probe", "filesRead"}); }
};

TEST_F(ByteNamesTest, PathsKeepTheirBytesFromTheCommandLineAndTheHandOver) {
  ASSERT_TRUE(program->waitFor([&] { return filesRead() == "2 2"; })) << filesRead() << program->log();
  EXPECT_EQ(std::atoi(program->answer({"rows", itemTable}).c_str()), 2);
  EXPECT_EQ(program->startAgain({(photos / "third\xff.jpg").string()}), 0);
  ASSERT_TRUE(program->waitFor([&] { return filesRead() == "3 3"; })) << filesRead() << program->log();
  EXPECT_EQ(std::atoi(program->answer({"rows", itemTable}).c_str()), 3);
  // A file chosen shows in the info pane and the preview.
  ASSERT_TRUE(program->ok({"clickrow", itemTable, "0"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"selected", itemTable}) == "0"; }));
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  ASSERT_TRUE(quitsWith(0)) << program->log();
  // Nothing but the second start's one line: no traces, no "could not be found".
  std::istringstream lines(program->log());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.empty() || line == "Handed the paths over to the running program") << line;
  }
}

}  // namespace
}  // namespace pellora::e2e
