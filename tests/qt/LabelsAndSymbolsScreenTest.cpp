// A small screen of labels, symbols, images and named colours, painted offscreen in light and dark
// and probed where its layout puts things. Set PELLORA_KEEP_SNAPSHOTS to keep the pictures.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "QColorPrinting.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// Fills its bounds with a colour, as the program's walls do.
class Filled : public View {
 public:
  Filled(Color color, const Rect& frame) : View(frame), color_(color) {}
  void draw(const Rect&) override {
    DrawingContext::current()->setFillColor(color_);
    DrawingContext::current()->fillRect(bounds(), CompositingOperation::sourceOver);
  }

 private:
  Color color_;
};

std::shared_ptr<TextLabel> label(const std::string& text, Font font, Color color, Point origin) {
  auto made = std::make_shared<TextLabel>(text);
  made->setFont(font);
  made->setTextColor(color);
  made->setFrame(Rect(origin, made->intrinsicContentSize()));
  return made;
}

// A pin with a plus in its corner, drawn from two symbols into one template image.
ImagePtr addPinIcon() {
  const ImagePtr pin = systemSymbolImage("mappin");
  const ImagePtr plus = systemSymbolImage("plus");
  auto icon = Image::withDrawingHandler(Size{14, 16}, false, [pin, plus](const Rect&) {
    pin->draw(Rect(0, 0, 13, 16));
    plus->draw(Rect(7, 0, 8, 8));
    return true;
  });
  icon->setTemplate(true);
  return icon;
}

// A picture made by code: sky, sun and hills.
ImagePtr landscape() {
  return Image::withDrawingHandler(Size{120, 80}, false, [](const Rect& rect) {
    DrawingContext* c = DrawingContext::current();
    c->setFillColor(Color{0.55, 0.75, 0.95, 1});
    c->fillRect(rect, CompositingOperation::sourceOver);
    c->setFillColor(Color{1, 0.8, 0.2, 1});
    c->fillPath(BezierPath::oval(Rect(80, 50, 20, 20)), WindingRule::nonZero);
    BezierPath hills;
    hills.moveTo({0, 0});
    hills.lineTo({0, 30});
    hills.curveTo({120, 25}, {40, 55}, {80, 10});
    hills.lineTo({120, 0});
    hills.close();
    c->setFillColor(Color{0.25, 0.6, 0.3, 1});
    c->fillPath(hills, WindingRule::nonZero);
    return true;
  });
}

struct Screen {
  Window window{Size{380, 240}};
  std::shared_ptr<TextLabel> note;
  std::shared_ptr<ImageView> trash;

  Screen() {
    View* content = window.contentView();
    content->setWantsLayer(true);
    content->layer()->backgroundColor = Color::windowBackgroundColor();
    // A band in the program's dark blue with a bold white title (y up: the band is on top).
    content->addSubview(std::make_shared<Filled>(*Color::named("plrDarkBlue"), Rect(0, 204, 380, 36)));
    content->addSubview(label("Location", Font::boldSystemFont(13), Color::white(), Point{12, 213}));
    content->addSubview(std::make_shared<ImageView>(Image::named("Logo"), Rect(300, 206, 32, 32)));

    // A rounded group bordered in teal: field names, values and a note that wraps.
    auto group = std::make_shared<View>(Rect(12, 70, 220, 124));
    group->setWantsLayer(true);
    group->layer()->backgroundColor = Color::controlBackgroundColor();
    group->layer()->borderColor = *Color::named("plrTeal");
    group->layer()->borderWidth = 1;
    group->layer()->cornerRadius = 5;
    content->addSubview(group);
    group->addSubview(label("City", Font::systemFont(ControlSize::small), Color::secondaryLabelColor(), Point{8, 100}));
    group->addSubview(label("Zürich", Font::systemFont(13), *Color::named("UncommittedTextColor"), Point{60, 98}));
    group->addSubview(label("Country", Font::systemFont(ControlSize::small), Color::secondaryLabelColor(), Point{8, 80}));
    group->addSubview(label("Switzerland", Font::systemFont(13), Color::labelColor(), Point{60, 78}));
    auto path = std::make_shared<TextLabel>("/home/archive/2024/summer/alps/IMG_4711.HEIC");
    path->setFont(Font::systemFont(ControlSize::mini));
    path->setTextColor(Color::secondaryLabelColor());
    path->setLineBreakMode(LineBreakMode::byTruncatingMiddle);
    path->setFrame(Rect(8, 62, 204, path->intrinsicContentSize().height));
    group->addSubview(path);
    note = std::make_shared<TextLabel>("Typed values differ from the files until Apply writes them.");
    note->setFont(Font::systemFont(ControlSize::small));
    note->setLineBreakMode(LineBreakMode::byWordWrapping);
    note->setTranslatesAutoresizingMaskIntoConstraints(false);
    group->addSubview(note);
    group->addConstraints({note->leftAnchor().constraintEqualTo(group->leftAnchor(), 8),
                           note->rightAnchor().constraintEqualTo(group->rightAnchor(), -8),
                           note->topAnchor().constraintEqualTo(group->topAnchor(), 70)});

    // A row of toolbar symbols in the label colour, the composite pin icon among them.
    double x = 12;
    for (const char* name : {"chevron.backward", "scope", "trash", "chevron.forward", "clipboard",
                             "arrow.triangle.2.circlepath", "square.grid.2x2", "cursorarrow"}) {
      auto view = std::make_shared<ImageView>(systemSymbolImage(name), Rect(x, 40, 20, 20));
      if (std::string(name) == "trash") trash = view;
      content->addSubview(view);
      x += 26;
    }
    auto pin = std::make_shared<ImageView>(addPinIcon(), Rect(x, 40, 20, 20));
    pin->setContentTintColor(*Color::named("plrTeal"));
    content->addSubview(pin);
    // Status symbols with their palettes.
    x = 12;
    const std::pair<const char*, std::vector<Color>> statuses[] = {
        {"checkmark", {Color::systemGreenColor(), Color::white()}},
        {"exclamationmark.triangle.fill", {Color::black(), Color::systemYellowColor()}},
        {"xmark.circle.fill", {Color::white(), Color::grayColor()}},
        {"exclamationmark.octagon.fill", {Color::white(), Color::systemOrangeColor()}},
    };
    for (const auto& [name, palette] : statuses) {
      content->addSubview(std::make_shared<ImageView>(systemSymbolImage(name, "", {13, false, palette}),
                                                      Rect(x, 12, 18, 18)));
      x += 26;
    }

    // A panel in the lighter orange holding a card with a shadow and a picture fitted into it.
    content->addSubview(std::make_shared<Filled>(*Color::named("plrLighterOrange"), Rect(244, 12, 124, 182)));
    auto card = std::make_shared<View>(Rect(256, 90, 100, 90));
    card->setWantsLayer(true);
    card->layer()->backgroundColor = Color::white();
    card->layer()->cornerRadius = 4;
    card->layer()->shadowOpacity = 0.3;
    card->layer()->shadowOffset = Size{1, -2};
    card->layer()->shadowRadius = 3;
    content->addSubview(card);
    auto picture = std::make_shared<ImageView>(landscape(), Rect(4, 4, 92, 82));
    picture->setImageScaling(ImageScaling::proportionallyUpOrDown);
    card->addSubview(picture);
    content->addSubview(label("Drawn by code", Font::systemFont(ControlSize::mini), Color::labelColor(), Point{262, 72}));
  }

  QImage snapshot(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(writePng(window, path));
    QImage image(QString::fromStdString(path.string()));
    if (std::getenv("PELLORA_KEEP_SNAPSHOTS") != nullptr) {
      std::printf("snapshot: %s\n", path.c_str());
    } else {
      std::filesystem::remove(path);
    }
    return image.convertToFormat(QImage::Format_RGB32);
  }
};

QColor shown(const Color& color) {
  const Color c = color.resolved();
  return QColor::fromRgbF(c.red, c.green, c.blue).toRgb().rgb();  // 8 bits a channel, as pixels are
}

// The number of pixels in the rectangle (y down) close to the colour.
int pixelsNear(const QImage& image, const QRect& area, const QColor& color) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) + std::abs(c.blue() - color.blue()) < 40) {
        ++count;
      }
    }
  }
  return count;
}
}  // namespace

TEST(LabelsAndSymbolsScreen, ShowsTextSymbolsAndNamedColoursInLightAndDark) {
  Screen screen;
  for (const bool dark : {false, true}) {
    Appearance::setDark(dark);
    const QImage image = screen.snapshot(dark ? "labels-symbols-dark" : "labels-symbols-light");
    ASSERT_EQ(image.size(), QSize(380, 240));
    const std::string mode = dark ? "dark" : "light";
    // Named colours in this appearance's values: the band, the panel, the group's border.
    EXPECT_EQ(image.pixelColor(370, 4), shown(*Color::named("plrDarkBlue"))) << mode;
    EXPECT_EQ(image.pixelColor(250, 100), shown(*Color::named("plrLighterOrange"))) << mode;
    EXPECT_EQ(image.pixelColor(12, 120), shown(*Color::named("plrTeal"))) << mode;
    EXPECT_EQ(image.pixelColor(200, 230), shown(Color::windowBackgroundColor())) << mode;
    // The title is white on the band; the typed value is in the uncommitted colour.
    EXPECT_GT(pixelsNear(image, QRect(12, 8, 70, 20), Qt::white), 20) << mode;
    EXPECT_GT(pixelsNear(image, QRect(72, 48, 60, 18), shown(*Color::named("UncommittedTextColor"))), 10) << mode;
    // Symbols are drawn in the label colour over the window background, the pin in teal.
    const QRect trashArea(64, 180, 20, 20);
    EXPECT_GT(pixelsNear(image, trashArea, dark ? QColor(0xd9, 0xd9, 0xd9) : QColor(0x2a, 0x2a, 0x2a)), 8) << mode;
    EXPECT_GT(pixelsNear(image, QRect(220, 180, 20, 20), shown(*Color::named("plrTeal"))), 8) << mode;
    // The status symbols keep their palette's colour.
    EXPECT_GT(pixelsNear(image, QRect(12, 210, 18, 18), shown(Color::systemGreenColor())), 8) << mode;
    EXPECT_GT(pixelsNear(image, QRect(38, 210, 18, 18), shown(Color::systemYellowColor())), 8) << mode;
  }
  Appearance::setDark(false);
  // The note wrapped to the group's width, on more than one line, within the group.
  EXPECT_EQ(screen.note->frame().width(), 204);
  EXPECT_GT(screen.note->frame().height(), 1.5 * TextLayout::boundingSize("x", screen.note->font()).height);
  EXPECT_GE(screen.note->frame().minY(), 0);
}
