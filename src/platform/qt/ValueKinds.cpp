// Sliders, steppers, date pickers, progress bars and spinners. A slider keeps the view's doubles on a fine
// integer scale; the date picker's range is the view's, not Qt's default minimum.
#include <QDateTimeEdit>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/ControlKind.h"
#include "platform/qt/Spinner.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ProgressIndicator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Stepper.h"

namespace pellora::platform {

namespace {
// Positions on Qt's integer scale.
constexpr int scaleSteps = 10000;

// Maps the value from [min, max] onto 0..scaleSteps, so 25 between 0 and 100 gives 2500. An empty
// or inverted range gives 0, which also keeps the division away from zero. Values outside the
// range land outside 0..scaleSteps.
int toScale(double value, double min, double max) {
  if (max <= min) return 0;
  return static_cast<int>(std::lround((value - min) / (max - min) * scaleSteps));
}

class SliderKind : public ControlKind {
 public:
  std::optional<double> baseline(QWidget&, double) const override { return std::nullopt; }
  bool handles(const Control& control) const override { return dynamic_cast<const Slider*>(&control) != nullptr; }
  // The slider works on 0..10000: an arrow key moves it 100 (a hundredth of the range) and a page
  // step moves it 1000 (a tenth).
  QWidget* make(const Control&) const override {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, scaleSteps);
    slider->setSingleStep(scaleSteps / 100);
    slider->setPageStep(scaleSteps / 10);
    return slider;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& slider = static_cast<QSlider&>(widget);
    const auto& view = static_cast<const Slider&>(control);
    slider.setOrientation(view.isVertical() ? Qt::Vertical : Qt::Horizontal);
    const int ticks = view.numberOfTickMarks();
    // Tick marks show only for two or more, spread evenly from end to end: 5 ticks give an
    // interval of 10000 / 4 = 2500.
    slider.setTickPosition(ticks > 1 ? QSlider::TicksBelow : QSlider::NoTicks);
    if (ticks > 1) slider.setTickInterval(scaleSteps / (ticks - 1));
    const int position = toScale(view.doubleValue(), view.minValue(), view.maxValue());
    // While the user holds the knob, the view's value is not pushed back, so a value lagging
    // behind the drag never jumps the knob under the pointer.
    if (slider.value() != position && !slider.isSliderDown()) slider.setValue(position);
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    auto& slider = static_cast<QSlider&>(widget);
    // actionTriggered comes from the user only (drags, clicks, keys) and before the value moves.
    QObject::connect(&slider, &QSlider::actionTriggered, &slider, [control, &slider](int) {
      auto view = std::static_pointer_cast<Slider>(control.lock());
      if (view == nullptr) return;
      // sliderPosition already holds where the action takes the knob, while value() does not yet.
      // For example, 2500 in a view from 10 to 50 reports 10 + 0.25 × 40 = 20.
      const double fraction = static_cast<double>(slider.sliderPosition()) / scaleSteps;
      view->userMovedTo(view->minValue() + fraction * (view->maxValue() - view->minValue()));
    });
  }
  Size measure(QWidget& widget, const Control& control) const override {
    const QSize hint = widget.sizeHint();
    // Along its track a slider takes what layout gives it.
    if (static_cast<const Slider&>(control).isVertical()) return Size{static_cast<double>(hint.width()), noIntrinsicMetric};
    return Size{noIntrinsicMetric, static_cast<double>(hint.height())};
  }
};

// Two arrow buttons stacked with no margin or gap; their expanding vertical policy shares the
// widget's height between them.
class StepperWidget : public QWidget {
 public:
  StepperWidget() : up_(arrow(Qt::UpArrow)), down_(arrow(Qt::DownArrow)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(up_);
    column->addWidget(down_);
  }
  QToolButton* up() const { return up_; }
  QToolButton* down() const { return down_; }

 private:
  // Each arrow repeats while held, sending clicked again and again. It takes no keyboard focus, so
  // clicking it leaves the keyboard where it was. The widget is its parent, so it goes with the
  // widget.
  QToolButton* arrow(Qt::ArrowType type) {
    auto* button = new QToolButton(this);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return button;
  }

  QToolButton* up_;
  QToolButton* down_;
};

class StepperKind : public ControlKind {
 public:
  std::optional<double> baseline(QWidget&, double) const override { return std::nullopt; }
  bool handles(const Control& control) const override { return dynamic_cast<const Stepper*>(&control) != nullptr; }
  QWidget* make(const Control&) const override { return new StepperWidget; }
  void show(QWidget& widget, const Control& control) const override {
    // The arrows' size follows the font: the control size decides how big the stepper is.
    auto& stepper = static_cast<StepperWidget&>(widget);
    // The point size is rounded and held to at least 6, and the icons are two thirds of it in
    // whole pixels: 13 points give 13 * 2 / 3 = 8, and anything under 6 points gives 4.
    const int side = std::max(6, static_cast<int>(std::lround(control.font().pointSize)));
    for (QToolButton* button : {stepper.up(), stepper.down()}) button->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    auto& stepper = static_cast<StepperWidget&>(widget);
    // One connection per arrow, each telling the Stepper its direction; every auto-repeated click
    // steps once more.
    for (const bool up : {true, false}) {
      QObject::connect(up ? stepper.up() : stepper.down(), &QToolButton::clicked, &stepper, [control, up] {
        if (auto view = std::static_pointer_cast<Stepper>(control.lock())) view->userStepped(up);
      });
    }
  }
  Size measure(QWidget& widget, const Control& control) const override {
    const QSize hint = widget.sizeHint();
    // A 13-point font gives a width of 17 and a height of at least 26, more when the widget's own
    // hint is taller.
    const double fontSize = control.font().pointSize;
    // Narrow and about as high as a field of the same size.
    return Size{std::ceil(fontSize + 4), std::max(static_cast<double>(hint.height()), std::ceil(fontSize * 2))};
  }
};

// Converts seconds since the epoch to milliseconds, rounded to the nearest; anything finer than a
// millisecond is lost.
QDateTime toQDateTime(Date date) {
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(date.unixSeconds() * 1000)));
}

Date fromQDateTime(const QDateTime& dateTime) {
  return Date::fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

// Shows values without reporting them: dateTimeChanged fires for code as for the user.
class DateEdit : public QDateTimeEdit {
 public:
  // Raised by show() around its own changes; the dateTimeChanged handler ignores anything that
  // arrives while it is set.
  bool showing = false;
};

class DatePickerKind : public ControlKind {
 public:
  bool handles(const Control& control) const override { return dynamic_cast<const DatePicker*>(&control) != nullptr; }
  QWidget* make(const Control&) const override {
    auto* edit = new DateEdit;
    // Local time, so the editor shows the date and time in the user's zone.
    edit->setTimeSpec(Qt::LocalTime);
    return edit;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& edit = static_cast<DateEdit&>(widget);
    const auto& picker = static_cast<const DatePicker&>(control);
    // Kept raised through all of show(), since setting the range, the format or the date may each
    // fire dateTimeChanged.
    edit.showing = true;
    // Without a range of the view's own, every date the editor can show.
    const QDateTime min = picker.minDate() ? toQDateTime(*picker.minDate()) : QDateTime(QDate(100, 1, 1), QTime(0, 0));
    const QDateTime max = picker.maxDate() ? toQDateTime(*picker.maxDate()) : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    // The range is set before the date, so the date is placed against the view's bounds and not
    // the previous ones.
    edit.setDateTimeRange(min, max);
    const bool withTime = picker.elements() == DatePicker::Elements::dateAndTime;
    const QString format = withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
    // The picker's elements decide whether hours, minutes and seconds show; the format is set only
    // when it differs.
    if (edit.displayFormat() != format) edit.setDisplayFormat(format);
    const QDateTime shown = toQDateTime(picker.dateValue());
    if (edit.dateTime() != shown) edit.setDateTime(shown);
    edit.showing = false;
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    auto& edit = static_cast<DateEdit&>(widget);
    QObject::connect(&edit, &QDateTimeEdit::dateTimeChanged, &edit, [control, &edit](const QDateTime& dateTime) {
      // Changes made by show() are not reported back as the user's.
      if (edit.showing) return;
      if (auto picker = std::static_pointer_cast<DatePicker>(control.lock())) picker->userChangedDate(fromQDateTime(dateTime));
    });
  }
};

class ProgressKind : public ControlKind {
 public:
  std::optional<double> baseline(QWidget&, double) const override { return std::nullopt; }
  // Takes only bar-style indicators; SpinnerKind takes the spinning ones, so the style alone
  // decides which widget an indicator gets.
  bool handles(const Control& control) const override {
    const auto* progress = dynamic_cast<const ProgressIndicator*>(&control);
    return progress != nullptr && progress->style() == ProgressIndicatorStyle::bar;
  }
  QWidget* make(const Control&) const override {
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    return bar;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& bar = static_cast<QProgressBar&>(widget);
    const auto& progress = static_cast<const ProgressIndicator&>(control);
    if (progress.isIndeterminate()) {
      // A 0..0 range makes QProgressBar show a busy animation with no value, so the value step is
      // skipped.
      bar.setRange(0, 0);
      return;
    }
    // A determinate bar uses the slider's scale: 0.3 between 0 and 1 fills 3000 of 10000.
    bar.setRange(0, scaleSteps);
    bar.setValue(toScale(progress.doubleValue(), progress.minValue(), progress.maxValue()));
  }
  // Nothing to connect: the bar reports no input to the indicator.
  void connect(QWidget&, const std::weak_ptr<Control>&) const override {}
  Size measure(QWidget& widget, const Control&) const override {
    // Width is left to layout; height comes from the bar's size hint.
    return Size{noIntrinsicMetric, static_cast<double>(widget.sizeHint().height())};
  }
};
class SpinnerKind : public ControlKind {
 public:
  std::optional<double> baseline(QWidget&, double) const override { return std::nullopt; }
  bool handles(const Control& control) const override {
    const auto* progress = dynamic_cast<const ProgressIndicator*>(&control);
    return progress != nullptr && progress->style() == ProgressIndicatorStyle::spinning;
  }
  QWidget* make(const Control&) const override { return new Spinner; }
  void show(QWidget& widget, const Control& control) const override {
    auto& spinner = static_cast<Spinner&>(widget);
    const auto& progress = static_cast<const ProgressIndicator&>(control);
    // The control size picks the spinner's side: 16 for small, 12 for mini, and 32 for every other
    // size.
    switch (progress.controlSize()) {
      case ControlSize::small: spinner.setSide(16); break;
      case ControlSize::mini: spinner.setSide(12); break;
      default: spinner.setSide(32); break;
    }
    spinner.setDisplayedWhenStopped(progress.isDisplayedWhenStopped());
    spinner.setAnimating(progress.isAnimating());
  }
  void connect(QWidget&, const std::weak_ptr<Control>&) const override {}
};
}  // namespace

// Registers the slider, stepper, date picker, progress bar and spinner kinds with ControlKind.
void addValueKinds() {
  ControlKind::add(std::make_unique<SliderKind>());
  ControlKind::add(std::make_unique<StepperKind>());
  ControlKind::add(std::make_unique<DatePickerKind>());
  ControlKind::add(std::make_unique<ProgressKind>());
  ControlKind::add(std::make_unique<SpinnerKind>());
}

void addButtonKinds();
void addFieldKinds();
void addChoiceKinds();
void addSwatchKinds();

// Registers each group of standard kinds, in this order: buttons, fields, choices, values, then
// switches and colour wells.
void addStandardControlKinds() {
  addButtonKinds();
  addFieldKinds();
  addChoiceKinds();
  addValueKinds();
  addSwatchKinds();
}

}  // namespace pellora::platform
