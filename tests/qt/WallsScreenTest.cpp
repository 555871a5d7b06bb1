// A screen of walls and stacks, painted offscreen into a PNG file and probed at points the layout
// fixes. Set PELLORA_KEEP_SNAPSHOTS to keep the picture (its path is printed).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "QColorPrinting.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "toolkit/bricks/Wall.h"

using namespace pellora;
using platform::Color;
using platform::LayoutAttribute;

namespace {
constexpr Color red{1, 0, 0, 1};
constexpr Color green{0, 1, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Color yellow{1, 1, 0, 1};
constexpr Color magenta{1, 0, 1, 1};
constexpr Color cyan{0, 1, 1, 1};

std::shared_ptr<Wall> coloured(Color color, double height) {
  auto wall = std::make_shared<Wall>();
  wall->setBackgroundColor(color);
  wall->heightAnchor().constraintEqualToConstant(height)->setActive(true);
  return wall;
}

struct Screen {
  platform::Window window{platform::Size{300, 200}};
  std::shared_ptr<Wall> root = std::make_shared<Wall>();
  std::shared_ptr<platform::StackView> column = std::make_shared<platform::StackView>();
  std::shared_ptr<Wall> second = coloured(green, 40);
  std::shared_ptr<Wall> panel = std::make_shared<Wall>();
  std::shared_ptr<Wall> badge = std::make_shared<Wall>();
  std::shared_ptr<Wall> group = std::make_shared<Wall>();

  Screen() {
    root->setBackgroundColor(Color::white());
    window.setContentView(root);
    // A column 100 points wide on the left: three walls 30, 40 and 20 high, spaced 4, inset 8.
    column->setTranslatesAutoresizingMaskIntoConstraints(false);
    column->setOrientation(platform::Orientation::vertical);
    column->setAlignment(LayoutAttribute::width);
    column->setSpacing(4);
    column->setEdgeInsets(platform::EdgeInsets{8, 8, 8, 8});
    root->addSubview(column);
    root->addConstraints({column->leftAnchor().constraintEqualTo(root->leftAnchor()),
                          column->topAnchor().constraintEqualTo(root->topAnchor()),
                          column->widthAnchor().constraintEqualToConstant(100)});
    for (const auto& wall : {coloured(red, 30), second, coloured(blue, 20)}) column->addArrangedSubview(wall);
    // A bordered yellow panel 10 points from the column and the window's edges.
    panel->setBackgroundColor(yellow);
    panel->borderColor = Color::black();
    panel->drawTopBorder = panel->drawBottomBorder = panel->drawLeftBorder = panel->drawRightBorder = true;
    root->factory()->internalAddBrick(panel, [&](LayoutConstraintMaker& make) {
      make.append(panel->leftAnchor().constraintEqualTo(column->rightAnchor(), 10));
      make.append(panel->rightAnchor().constraintEqualTo(root->rightAnchor(), -10));
      make.append(panel->topAnchor().constraintEqualTo(root->topAnchor(), 10));
      make.append(panel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -10));
    });
    // A 20-point magenta badge placed at the panel's top-left corner with the factory's insets (8).
    badge->setBackgroundColor(magenta);
    panel->factory()->internalAddBrick(badge, [&](LayoutConstraintMaker& make) {
      make.width(20).height(20);
      LayoutConstraintMakerWithRelation(make, *panel).place(LayoutAttribute::top, LayoutAttribute::top)
          .place(LayoutAttribute::left, LayoutAttribute::left);
    });
    // A rounded, blue-bordered cyan group 60 by 40 at the panel's bottom-right corner, 8 points in.
    group->setBackgroundColor(cyan);
    group->setLayerBorderColor(blue);
    group->setLayerCornerRadius(8);
    panel->factory()->internalAddBrick(group, [&](LayoutConstraintMaker& make) {
      make.width(60).height(40);
      LayoutConstraintMakerWithRelation(make, *panel).place(LayoutAttribute::bottom, LayoutAttribute::bottom)
          .place(LayoutAttribute::right, LayoutAttribute::right);
    });
  }

  // Paints the window into a PNG file and reads it back.
  QImage snapshot(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(platform::writePng(window, path));
    QImage image(QString::fromStdString(path.string()));
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      std::filesystem::remove(path);
    }
    return image.convertToFormat(QImage::Format_RGB32);
  }
};

QColor qt(Color color) { return QColor::fromRgbF(color.red, color.green, color.blue); }
}  // namespace

TEST(WallsScreen, PaintsWallsAndStacksWhereTheLayoutPutsThem) {
  Screen screen;
  const QImage image = screen.snapshot("walls");
  ASSERT_EQ(image.size(), QSize(300, 200));
  // The column's walls, top down (y down from the window's top): 8..38, 42..82, 86..106; x 8..92.
  EXPECT_EQ(image.pixelColor(50, 20), qt(red));
  EXPECT_EQ(image.pixelColor(50, 60), qt(green));
  EXPECT_EQ(image.pixelColor(50, 95), qt(blue));
  EXPECT_EQ(image.pixelColor(50, 40), qt(Color::white()));  // spacing
  EXPECT_EQ(image.pixelColor(5, 20), qt(Color::white()));   // inset
  EXPECT_EQ(image.pixelColor(50, 110), qt(Color::white()));
  // The panel spans x 110..290 and y 10..190 with one-point black borders inside its edges.
  for (const QPoint border : {QPoint(200, 10), QPoint(200, 189), QPoint(110, 100), QPoint(289, 100)}) {
    EXPECT_EQ(image.pixelColor(border), QColor(Qt::black)) << border.x() << "," << border.y();
  }
  EXPECT_EQ(image.pixelColor(200, 11), qt(yellow));
  EXPECT_EQ(image.pixelColor(200, 9), qt(Color::white()));
  // The badge 8 points in from the panel's top-left corner: x 118..138, y 18..38.
  EXPECT_EQ(image.pixelColor(119, 19), qt(magenta));
  EXPECT_EQ(image.pixelColor(137, 37), qt(magenta));
  EXPECT_EQ(image.pixelColor(117, 19), qt(yellow));
  // The group spans x 222..282 and y 142..182: its layer border runs inside its edges, and its
  // rounded corners clip its background away.
  for (const QPoint border : {QPoint(252, 142), QPoint(252, 181), QPoint(222, 162), QPoint(281, 162)}) {
    EXPECT_EQ(image.pixelColor(border), qt(blue)) << border.x() << "," << border.y();
  }
  EXPECT_EQ(image.pixelColor(252, 162), qt(cyan));
  for (const QPoint corner : {QPoint(222, 142), QPoint(281, 142), QPoint(222, 181), QPoint(281, 181)}) {
    EXPECT_EQ(image.pixelColor(corner), qt(yellow)) << corner.x() << "," << corner.y();
  }
}

TEST(WallsScreen, AStackItemHiddenByItsPriorityGivesItsPlaceBackAndReturns) {
  Screen screen;
  screen.column->setVisibilityPriority(platform::stackViewVisibilityPriority::notVisible, *screen.second);
  QImage image = screen.snapshot("walls-hidden");
  EXPECT_EQ(image.pixelColor(50, 20), qt(red));
  EXPECT_EQ(image.pixelColor(50, 52), qt(blue));  // blue moves up to 42..62
  EXPECT_EQ(image.pixelColor(50, 70), qt(Color::white()));

  screen.column->setVisibilityPriority(platform::stackViewVisibilityPriority::mustHold, *screen.second);
  image = screen.snapshot("walls-shown");
  EXPECT_EQ(image.pixelColor(50, 60), qt(green));
  EXPECT_EQ(image.pixelColor(50, 95), qt(blue));
}

TEST(WallsScreen, ShowsOnScreenAsAWindow) {
  Screen screen;
  screen.window.setTitle("Walls");
  screen.window.makeKeyAndOrderFront();
  EXPECT_TRUE(screen.window.isVisible());
  const QImage image = screen.snapshot("walls-window");
  EXPECT_EQ(image.pixelColor(50, 60), qt(green));
  EXPECT_EQ(image.pixelColor(128, 28), qt(magenta));
}
