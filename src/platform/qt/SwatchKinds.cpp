// Switches and colour wells: small widgets of our own drawing, sized from the control's font as the
// platform's are (a switch a little taller than a line of text, a well a little wider).
#include <QAbstractButton>
#include <QColorDialog>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "platform/qt/ControlKind.h"
#include "platform/qt/QtConversions.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/Switch.h"

namespace pellora::platform {

namespace {
// Scales the font's pixel size by each factor. A font set in points reports a pixel size of -1, so
// QFontInfo supplies the size actually used. With 13 pixels the switch's factors give 38 by 22,
// and the well's give 44 by 23 (lround of 22.75).
QSize fromFont(const QFont& font, double widthPerPixel, double heightPerPixel) {
  const double pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  return QSize(static_cast<int>(std::lround(pixels * widthPerPixel)), static_cast<int>(std::lround(pixels * heightPerPixel)));
}

// A checkable button drawn as a rounded track with a round knob. When checked the knob is at the
// right and the track is in the highlight colour; otherwise the knob is at the left.
class SwitchWidget : public QAbstractButton {
 public:
  SwitchWidget() { setCheckable(true); }
  QSize sizeHint() const override { return fromFont(font(), 2.95, 1.7); }

 protected:
  // Left empty so a click never flips the checked state by itself. The click goes to the Switch,
  // and the drawn state changes only when show() copies the Switch's state back.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel outline falls on whole pixels; a radius of half the
    // height makes the track's ends semicircles.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    const QPalette& colours = palette();
    const QColor on = colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
    painter.setPen(QPen(colours.color(QPalette::Mid), 1));
    painter.setBrush(isChecked() ? on : colours.color(QPalette::Button).darker(110));
    painter.drawRoundedRect(track, radius, radius);
    // The knob sits 2 pixels inside the track on every side: for a 22-pixel-high widget the track
    // is 21 high and the knob 17 across.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(colours.color(QPalette::Shadow).lighter(250), 0.5));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : colours.color(QPalette::Midlight));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    // Keyboard focus redraws the outline over the track, thicker and in the highlight colour.
    if (hasFocus()) {
      painter.setPen(QPen(on, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(track, radius, radius);
    }
  }
};

class SwitchKind : public ControlKind {
 public:
  bool handles(const Control& control) const override { return dynamic_cast<const Switch*>(&control) != nullptr; }
  QWidget* make(const Control&) const override { return new SwitchWidget; }
  void show(QWidget& widget, const Control& control) const override {
    static_cast<SwitchWidget&>(widget).setChecked(static_cast<const Switch&>(control).state() == ControlStateValue::on);
  }
  // The lambda holds only a weak pointer, so it never keeps the Switch alive, and once the Switch
  // is gone a click does nothing. The widget is the connection's context, so the connection ends
  // with the widget.
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    QObject::connect(static_cast<SwitchWidget*>(&widget), &QAbstractButton::clicked, &widget, [control] {
      if (auto view = std::static_pointer_cast<Switch>(control.lock())) view->performClick();
    });
  }
  std::optional<double> baseline(QWidget&, double) const override { return std::nullopt; }
};

// The colour panel: one for the application, following the well that opened it last.
struct ColorPanel {
  // Null until the first open(), and again if the dialog is deleted; the next open() then builds a
  // new one.
  QPointer<QColorDialog> dialog;
  std::weak_ptr<ColorWell> well;
  // True while open() loads the well's colour, so the currentColorChanged that this fires is not
  // reported back as the user's choice.
  bool showing = false;

  static ColorPanel& shared() {
    static ColorPanel panel;
    return panel;
  }

  // Builds the dialog on first use and reuses it after, since closing only hides it. The opener
  // becomes the receiving well before its colour is loaded, so later changes go to it and not to
  // the previous well.
  void open(const std::shared_ptr<ColorWell>& opener) {
    if (dialog == nullptr) {
      dialog = new QColorDialog;
      dialog->setOption(QColorDialog::DontUseNativeDialog);
      dialog->setOption(QColorDialog::ShowAlphaChannel);
      dialog->setAttribute(Qt::WA_DeleteOnClose, false);
      // The handler reaches the panel through shared() instead of a capture. A change made after
      // the current well is gone is dropped.
      QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog, [](const QColor& colour) {
        ColorPanel& panel = shared();
        if (panel.showing) return;
        if (auto chosen = panel.well.lock()) {
          chosen->userChoseColor(Color{colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()});
        }
      });
    }
    well = opener;
    showing = true;
    dialog->setCurrentColor(toQColor(opener->color()));
    showing = false;
    dialog->show();
    dialog->raise();
  }
};

// A button that paints its colour as a rectangle inset 4 pixels inside a rounded frame.
class SwatchWidget : public QAbstractButton {
 public:
  QColor colour;
  QSize sizeHint() const override { return fromFont(font(), 3.4, 1.75); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colours.color(QPalette::Mid), 1));
    painter.setBrush(colours.color(QPalette::Button));
    painter.drawRoundedRect(frame, 3, 3);
    const QRectF swatch = frame.adjusted(4, 4, -4, -4);
    painter.setPen(QPen(colours.color(QPalette::Dark), 0.5));
    painter.setBrush(colour);
    painter.drawRect(swatch);
  }
};

class ColorWellKind : public ControlKind {
 public:
  bool handles(const Control& control) const override { return dynamic_cast<const ColorWell*>(&control) != nullptr; }
  QWidget* make(const Control&) const override { return new SwatchWidget; }
  void show(QWidget& widget, const Control& control) const override {
    auto& swatch = static_cast<SwatchWidget&>(widget);
    const QColor colour = toQColor(static_cast<const ColorWell&>(control).color());
    // Repaints only when the colour actually differs from the one drawn.
    if (swatch.colour != colour) {
      swatch.colour = colour;
      swatch.update();
    }
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    QObject::connect(static_cast<SwatchWidget*>(&widget), &QAbstractButton::clicked, &widget, [control] {
      // A click on any well retargets the one shared panel to that well.
      if (auto well = std::static_pointer_cast<ColorWell>(control.lock())) ColorPanel::shared().open(well);
    });
  }
  std::optional<double> baseline(QWidget&, double) const override { return std::nullopt; }
};
}  // namespace

// The application's colour panel, once a well has opened it (null before).
QColorDialog* sharedColorPanel() { return ColorPanel::shared().dialog; }

// Registers the switch and colour well kinds with ControlKind.
void addSwatchKinds() {
  ControlKind::add(std::make_unique<SwitchKind>());
  ControlKind::add(std::make_unique<ColorWellKind>());
}

}  // namespace pellora::platform
