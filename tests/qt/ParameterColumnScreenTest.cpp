// A settings column described as directives: fragments in a fragment stack with labels, fields,
// a rounded group, a divider and a preview fragment shown only while files are selected. Built,
// activated, painted offscreen in light and dark, and probed where its layout puts things.
// Set PELLORA_KEEP_SNAPSHOTS to keep the pictures (their paths are printed).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "QColorPrinting.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/BuildDirectiveBuilder.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/CoreDirectives.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/LayoutRecipes.h"
#include "toolkit/bricks/LayoutTagManager.h"
#include "toolkit/bricks/RelationshipLayoutDirective.h"
#include "toolkit/bricks/RelationshipWithContainer.h"
#include "toolkit/bricks/SameLayoutDirectives.h"
#include "toolkit/variables/StraightVariable.h"

using namespace pellora;
using platform::Color;
using Dir = SmartLayoutDirectionsType;
namespace D = BuildDirectivesNamespace;
using Paths = std::vector<std::string>;

namespace {
// The window and the image checked below are this wide: 260 points, which give 260 pixels.
constexpr double columnWidth = 260;

std::shared_ptr<const LayoutRecipeNamespace::Tag> tagRef(const LayoutTagPtr& tag) { return LayoutRecipeNamespace::Tag::make(tag); }
// tag.direction = container.direction + inset
LayoutDirectivePtr inContainer(const LayoutTagPtr& tag, Dir direction, double inset) {
  // The same direction is used for the tag and its container, so a positive inset moves inward
  // from the left or top and a negative one moves inward from the right or bottom. For example,
  // left 10 and right -10 give the group's left 10 and right 249 in the test.
  return std::make_shared<RelationshipWithContainer>(tagRef(tag), inset, direction, direction, 750);
}
// subject.subjectDirection = object.objectDirection + inset
LayoutDirectivePtr relate(const LayoutTagPtr& subject, Dir subjectDirection, const LayoutTagPtr& object,
                          Dir objectDirection, double inset) {
  // For example, relate(longitude, top, latitude, bottom, 4) puts the longitude field's top 4
  // points below the latitude field's bottom.
  return std::make_shared<RelationshipLayoutDirective>(tagRef(subject), tagRef(object), inset, subjectDirection,
                                                       objectDirection, 750);
}

// Autoresizing constraints are turned off, so only the directives' constraints place the label.
std::shared_ptr<platform::TextLabel> label(const std::string& text, platform::Font font, Color color) {
  auto made = std::make_shared<platform::TextLabel>(text);
  made->setFont(font);
  made->setTextColor(color);
  made->setTranslatesAutoresizingMaskIntoConstraints(false);
  return made;
}

// Like label(), only the directives place the field, and each field is built at the small control
// size.
std::shared_ptr<platform::TextField> field(const std::string& text, const std::string& placeholder) {
  auto made = std::make_shared<platform::TextField>();
  made->setControlSize(platform::ControlSize::small);
  made->setStringValue(text);
  made->setPlaceholderString(placeholder);
  made->setTranslatesAutoresizingMaskIntoConstraints(false);
  return made;
}

// The window's root wall holds a vertical fragment stack, which the directives fill. The tags name
// views both for the layout directives and for tagged() lookups in the test. previewFilePaths
// starts empty, so the preview fragment starts hidden.
struct ParameterColumn {
  platform::Window window{platform::Size{columnWidth, 400}};
  std::shared_ptr<Wall> root = std::make_shared<Wall>();
  std::shared_ptr<FragmentStackView> column = std::make_shared<FragmentStackView>();
  std::shared_ptr<StraightVariable<Paths>> previewFilePaths = std::make_shared<StraightVariable<Paths>>(Paths());
  std::shared_ptr<Assembly> assembly;

  LayoutTagPtr title = LayoutTag::make("title");
  LayoutTagPtr gpsLabel = LayoutTag::make("gpsLabel");
  LayoutTagPtr group = LayoutTag::make("coordinateGroup");
  LayoutTagPtr latitude = LayoutTag::make("latitude");
  LayoutTagPtr longitude = LayoutTag::make("longitude");
  LayoutTagPtr divider = LayoutTag::make("divider");
  LayoutTagPtr preview = LayoutTag::make("preview");
  LayoutTagPtr cityLabel = LayoutTag::make("cityLabel");
  LayoutTagPtr city = LayoutTag::make("city");
  LayoutTagPtr countryLabel = LayoutTag::make("countryLabel");
  LayoutTagPtr country = LayoutTag::make("country");
  LayoutTagPtr apply = LayoutTag::make("apply");

  // The order matters. The stack is pinned to the root's top, left and right only, so its height
  // follows its fragments. Each fragment is added and installed before the assembly is activated
  // and finalized.
  ParameterColumn() {
    root->setBackgroundColor(Color::windowBackgroundColor());
    window.setContentView(root);
    column->setOrientation(platform::Orientation::vertical);
    // With spacing 2, the 28-point title band is followed by a 2-point gap, which the test checks
    // at row 29.
    column->setSpacing(2);
    column->setEdgeInsets(platform::EdgeInsets{});
    column->inheritsFlipped = true;
    root->addSubview(column);
    root->addConstraints({column->topAnchor().constraintEqualTo(root->topAnchor()),
                          column->leftAnchor().constraintEqualTo(root->leftAnchor()),
                          column->rightAnchor().constraintEqualTo(root->rightAnchor())});

    assembly = build(directives());
    // Top-level fragments are installed by their owner.
    for (const auto& view : assembly->views) {
      column->addArrangedSubview(view);
      // Every top-level view is cast to FragmentWall here, so every top-level directive has to
      // make one.
      static_cast<FragmentWall&>(*view).install(*column);
      // Each fragment is as wide as the stack, so its insets count from the full 260-point width.
      column->addConstraint(view->widthAnchor().constraintEqualTo(column->widthAnchor()));
    }
    // This runs after every fragment is in the stack, so the constraints are activated with all
    // their views in place.
    assembly->activate().finalize();
  }

  BuildDirectiveList directives() {
    // The button is made outside the fragment's builder and captured by it as a shared pointer, so
    // it outlives this call.
    auto applyButton = std::make_shared<platform::Button>();
    applyButton->setTitle("Apply");
    applyButton->setBezelStyle(platform::BezelStyle::push);
    applyButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The fragments run top to bottom: title band, coordinate group, divider, preview and location
    // fields.
    return BuildDirectiveBuilder::buildBlock(
        // A title band in the program's dark blue.
        D::FragmentWall::make([this] {
          return BuildDirectiveBuilder::buildBlock(
              D::EmbeddedControl::make(label("Location", platform::Font::boldSystemFont(13), Color::white()))->tag(title));
        })
            ->backgroundColor(*Color::named("plrDarkBlue"))
            ->height(28)
            ->layout({inContainer(title, Dir::left, 10), inContainer(title, Dir::centerY, 0)}),
        // The coordinates in a rounded, bordered group.
        D::FragmentWall::make([this] {
          return BuildDirectiveBuilder::buildBlock(
              D::EmbeddedControl::make(label("GPS Location:", platform::Font::systemFont(platform::ControlSize::small),
                                             Color::secondaryLabelColor()))
                  ->tag(gpsLabel),
              D::Wall::make([this] {
                // The group's layout hangs the latitude field 6 points inside its top, left and
                // right, and the longitude field 4 points below it. It ends 6 points above the
                // group's bottom, so the group's height follows its fields.
                return BuildDirectiveBuilder::buildBlock(D::EmbeddedControl::make(field("47.376887", "Latitude"))->tag(latitude),
                                                         D::EmbeddedControl::make(field("8.541694", "Longitude"))->tag(longitude));
              })
                  ->tag(group)
                  ->style([](Wall& wall) {
                    // The test counts grey pixels along a 40 × 1 strip at the group's top edge to
                    // find this border.
                    wall.setLayerBorderColor(Color::systemGrayColor());
                    wall.setLayerCornerRadius(5);
                  })
                  ->layout({inContainer(latitude, Dir::top, 6), inContainer(latitude, Dir::left, 6),
                            inContainer(latitude, Dir::right, -6), relate(longitude, Dir::top, latitude, Dir::bottom, 4),
                            sameFlushLeft(tagRef(longitude), tagRef(latitude)), sameFlushRight(tagRef(longitude), tagRef(latitude)),
                            inContainer(longitude, Dir::bottom, -6)}));
        })
            ->layout({inContainer(gpsLabel, Dir::top, 8), inContainer(gpsLabel, Dir::left, 10),
                      relate(group, Dir::top, gpsLabel, Dir::bottom, 4), inContainer(group, Dir::left, 10),
                      inContainer(group, Dir::right, -10), inContainer(group, Dir::bottom, -8)}),
        D::FragmentWall::make([this] { return BuildDirectiveBuilder::buildBlock(D::HorizontalDivider::make()->tag(divider)); })
            ->height(9)
            ->layout({inContainer(divider, Dir::left, 10), inContainer(divider, Dir::right, -10),
                      inContainer(divider, Dir::centerY, 0)}),
        // Shown only while files are selected.
        D::DynamicFragmentWall<Paths>::showWhen(
            previewFilePaths, [](const Paths& paths) { return !paths.empty(); },
            [this] {
              // The wall fills its 60-point fragment less 4 points at the top and bottom and 10 at
              // each side.
              return BuildDirectiveBuilder::buildBlock(
                  D::Wall::make()->backgroundColor(*Color::named("plrLighterOrange"))->tag(preview));
            })
            ->height(60)
            ->layout({inContainer(preview, Dir::top, 4), inContainer(preview, Dir::bottom, -4),
                      inContainer(preview, Dir::left, 10), inContainer(preview, Dir::right, -10)}),
        // Location fields, their labels flush left and the fields flush left with each other.
        D::FragmentWall::make([this, applyButton] {
          const auto small = platform::Font::systemFont(platform::ControlSize::small);
          // The city field is placed 8 points after the country label, the longer of the two
          // labels. Each label shares its field's baseline, and the country field is flush with
          // the city field.
          return BuildDirectiveBuilder::buildBlock(
              D::EmbeddedControl::make(label("City:", small, Color::labelColor()))->tag(cityLabel),
              D::EmbeddedControl::make(field("Zürich", "City"))->tag(city),
              D::EmbeddedControl::make(label("Country:", small, Color::labelColor()))->tag(countryLabel),
              D::EmbeddedControl::make(field("Switzerland", "Country"))->tag(country),
              D::EmbeddedControl::make(applyButton)->tag(apply));
        })
            ->layout({inContainer(city, Dir::top, 8), relate(city, Dir::left, countryLabel, Dir::right, 8),
                      inContainer(city, Dir::right, -10), relate(country, Dir::top, city, Dir::bottom, 6),
                      sameFlushLeft(tagRef(country), tagRef(city)), sameFlushRight(tagRef(country), tagRef(city)),
                      inContainer(cityLabel, Dir::left, 10), sameFlushLeft(tagRef(countryLabel), tagRef(cityLabel)),
                      relate(cityLabel, Dir::baseline, city, Dir::baseline, 0),
                      relate(countryLabel, Dir::baseline, country, Dir::baseline, 0),
                      relate(apply, Dir::top, country, Dir::bottom, 10), inContainer(apply, Dir::right, -10),
                      inContainer(apply, Dir::bottom, -10)}));
  }

  // The view's rectangle in the picture (Qt's top-left coordinates).
  QRect pictureRect(const platform::View& view) const {
    // The rectangle is converted to window coordinates, whose y the code takes as rising from the
    // bottom. Qt's top is then 400 - maxY; for example, a view from y 372 to 400 gets top 0.
    const platform::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    return QRect(static_cast<int>(frame.minX()), static_cast<int>(400 - frame.maxY()), static_cast<int>(frame.width()),
                 static_cast<int>(frame.height()));
  }
  // The result is dereferenced, so a view with the tag must exist under the root.
  platform::View& tagged(const LayoutTagPtr& tag) { return *LayoutTagManager::shared().firstViewWithTag(*root, tag); }

  // The window is brought to the front before it is written. The process id in the name keeps
  // parallel runs apart, and the file is deleted unless PELLORA_KEEP_SNAPSHOTS is set.
  QImage snapshot(const std::string& name) {
    window.makeKeyAndOrderFront();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(platform::writePng(window, path));
    QImage image(QString::fromStdString(path.string()));
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      std::filesystem::remove(path);
    }
    // In RGB32 every pixel is opaque, so pixelColor compares equal to the opaque colours shown()
    // returns.
    return image.convertToFormat(QImage::Format_RGB32);
  }
};

// The colour is resolved for the current light or dark appearance, then reduced to 8-bit opaque
// RGB as it appears in the picture.
QColor shown(const Color& color) {
  const Color c = color.resolved();
  return QColor::fromRgbF(c.red, c.green, c.blue).toRgb().rgb();
}

// How many pixels of the rectangle are close to the colour.
int pixelsNear(const QImage& image, const QRect& area, const QColor& color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Pixels count if their channel differences sum to under 40; for example, (250, 250, 250) is
      // 15 away from white and counts.
      if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 40) {
        ++count;
      }
    }
  }
  return count;
}
}  // namespace

TEST(ParameterColumnScreen, LaysOutItsFragmentsAndShowsThePreviewOnlyWithASelection) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::Appearance::setDark(dark);
    ParameterColumn screen;
    // City field tops are kept for both passes so the shift caused by the preview can be checked
    // after the loop.
    std::map<bool, int> cityTop;
    for (const bool selected : {false, true}) {
      SCOPED_TRACE(selected ? "with a selection" : "without a selection");
      // The non-empty path list makes showWhen's predicate true, which shows the preview fragment.
      screen.previewFilePaths->setValue(selected ? Paths{"/photos/a.jpg"} : Paths());
      const QImage image =
          screen.snapshot(std::string("parameter-column-") + (dark ? "dark" : "light") + (selected ? "-selected" : ""));
      ASSERT_EQ(image.size(), QSize(260, 400));
      // The title band fills the first 28 points, its white title 10 points in; the column's
      // spacing of 2 follows.
      EXPECT_EQ(image.pixelColor(250, 1), shown(*Color::named("plrDarkBlue")));
      // Rows 0 through 27 are the 28-point band, and rows 28 and 29 are the stack's spacing.
      EXPECT_EQ(image.pixelColor(250, 27), shown(*Color::named("plrDarkBlue")));
      EXPECT_EQ(image.pixelColor(250, 29), shown(Color::windowBackgroundColor()));
      const QRect title = screen.pictureRect(screen.tagged(screen.title));
      EXPECT_EQ(title.left(), 10);
      EXPECT_GT(pixelsNear(image, title, Qt::white), 20);
      // The rounded group spans the column less 10 points each side; its fields sit 6 points in.
      const QRect group = screen.pictureRect(screen.tagged(screen.group));
      EXPECT_EQ(group.left(), 10);
      // 249 = 260 - 10 - 1, because QRect::right is inclusive.
      EXPECT_EQ(group.right(), 249);
      EXPECT_GT(pixelsNear(image, QRect(group.center().x() - 20, group.top(), 40, 1), shown(Color::systemGrayColor())), 30);
      const QRect latitude = screen.pictureRect(screen.tagged(screen.latitude));
      const QRect longitude = screen.pictureRect(screen.tagged(screen.longitude));
      // 16 is the group's 10 plus the field's 6, and 243 is 249 - 6.
      EXPECT_EQ(latitude.left(), 16);
      EXPECT_EQ(latitude.right(), 243);
      EXPECT_EQ(longitude.left(), latitude.left());
      // QRect::bottom is inclusive, so the row after the latitude field is bottom + 1, and the
      // 4-point gap comes after that.
      EXPECT_EQ(longitude.top(), latitude.bottom() + 1 + 4);
      // The divider's line across the column.
      const QRect divider = screen.pictureRect(screen.tagged(screen.divider));
      // 240 is the 260-point column less 10 points on each side.
      EXPECT_EQ(divider.width(), 240);
      int linePixels = 0;
      for (int x = divider.left(); x <= divider.right(); ++x) {
        // Every pixel on the divider's top row has to differ from the background for the count to
        // reach 240.
        if (image.pixelColor(x, divider.top()) != shown(Color::windowBackgroundColor())) ++linePixels;
      }
      EXPECT_EQ(linePixels, 240);
      // The preview shows only with a selection; the fields below move down by its height and
      // the column's spacing.
      const QRect city = screen.pictureRect(screen.tagged(screen.city));
      cityTop[selected] = city.top();
      // x 130 is the middle of the column, and 30 rows below the divider falls inside the orange
      // area only while the preview shows.
      const QPoint previewPoint(130, divider.bottom() + 30);
      EXPECT_EQ(image.pixelColor(previewPoint) == shown(*Color::named("plrLighterOrange")), selected);
      // Labels flush left 10 points in, fields 8 points after the longer label, Apply at the right.
      EXPECT_EQ(screen.pictureRect(screen.tagged(screen.cityLabel)).left(), 10);
      EXPECT_EQ(screen.pictureRect(screen.tagged(screen.countryLabel)).left(), 10);
      // The +1 again turns QRect's inclusive right into the first column after the label.
      EXPECT_EQ(city.left(), screen.pictureRect(screen.tagged(screen.countryLabel)).right() + 1 + 8);
      EXPECT_EQ(screen.pictureRect(screen.tagged(screen.country)).left(), city.left());
      EXPECT_EQ(screen.pictureRect(screen.tagged(screen.apply)).right(), 249);
    }
    // 62 is the preview fragment's height of 60 plus the stack's spacing of 2.
    EXPECT_EQ(cityTop[true] - cityTop[false], 62);
  }
  // Light appearance is restored so later tests start from it.
  platform::Appearance::setDark(false);
}
