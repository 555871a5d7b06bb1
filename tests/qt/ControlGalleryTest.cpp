// The control gallery drawn offscreen, light and dark: every control is on the picture (its
// rectangle is not plain background) and sized from its content. Set PELLORA_KEEP_SNAPSHOTS to
// keep the pictures (their paths are printed).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "gallery/ControlGallery.h"
#include "platform/qt/Application.h"
#include "platform/ui/Appearance.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

using namespace pellora;
using platform::Rect;

namespace {
QImage draw(gallery::ControlGallery& shown, const std::string& name) {
  shown.window->makeKeyAndOrderFront();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pellora-gallery-" + name + "-" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(platform::writePng(*shown.window, path));
  QImage image(QString::fromStdString(path.string()));
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
    std::printf("snapshot: %s\n", path.c_str());
  } else {
    std::filesystem::remove(path);
  }
  return image;
}

// The control's rectangle in the picture (Qt's top-left coordinates).
QRect pictureRect(const platform::Control& control, double windowHeight) {
  const Rect frame = control.convertRectToView(control.bounds(), nullptr);
  return QRect(static_cast<int>(frame.minX()), static_cast<int>(windowHeight - frame.maxY()),
               static_cast<int>(frame.width()), static_cast<int>(frame.height()));
}

int coloursIn(const QImage& image, const QRect& rect) {
  std::set<QRgb> colours;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

double lightness(QRgb colour) { return QColor(colour).lightnessF(); }
}  // namespace

TEST(ControlGallery, ShowsEveryControlSizedFromItsContentInLightAndDark) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    auto shown = gallery::makeControlGallery();
    const QImage image = draw(shown, dark ? "dark" : "light");
    ASSERT_FALSE(image.isNull());
    const double height = shown.window->contentSize().height;
    // The window's background: light or dark as asked.
    EXPECT_EQ(lightness(image.pixel(2, 2)) < 0.5, dark);

    for (const auto& control : shown.controls) {
      SCOPED_TRACE(std::string(control->className()) + " of size " + std::to_string(static_cast<int>(control->controlSize())));
      const QRect rect = pictureRect(*control, height);
      ASSERT_TRUE(image.rect().contains(rect)) << "inside the window";
      EXPECT_GT(coloursIn(image, rect), 3) << "drawn, not left empty";
      const platform::Size wanted = control->intrinsicContentSize();
      // A search field measures the width its placeholder needs; the gallery gives fields a wider one.
      if (dynamic_cast<const platform::SearchField*>(control.get()) != nullptr) {
        EXPECT_GE(rect.width(), wanted.width);
      } else if (wanted.width > 0) {
        EXPECT_EQ(rect.width(), wanted.width);
      }
      if (wanted.height > 0) {
        EXPECT_EQ(rect.height(), wanted.height);
      }
    }
    // Three sizes per row: regular, small, mini, each no larger than the one before.
    for (std::size_t row = 0; row + 2 < shown.controls.size(); row += 3) {
      const auto& regular = *shown.controls[row];
      const auto& mini = *shown.controls[row + 2];
      EXPECT_GE(regular.frame().height(), mini.frame().height()) << regular.className();
      // A slider has no text: the style's track is as thick at every size.
      if (regular.className() != "NSSlider") {
        EXPECT_GT(regular.intrinsicContentSize().height, mini.intrinsicContentSize().height) << regular.className();
      }
    }
    // The longer title makes the wider button, at every size.
    for (std::size_t size = 0; size < 3; ++size) {
      EXPECT_GT(shown.controls[3 + size]->frame().width(), shown.controls[size]->frame().width());
    }
  }
  platform::Appearance::setDark(false);
}
