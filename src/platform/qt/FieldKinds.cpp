// Text fields (plain, secure, search), labels and combo boxes. Text set from code is shown only
// when it differs from what the widget shows, so the caret stays where the user put it.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <functional>

#include "platform/qt/ControlKind.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtFonts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TextField.h"

namespace pellora::platform {

namespace {
// The view whose widget holds the keyboard: the nearest peer at or above the focus widget.
View* viewHolding(QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* peer = dynamic_cast<PeerWidget*>(widget)) return peer->view();
  }
  return nullptr;
}

void showText(QLineEdit& edit, const TextField& field) {
  const QString text = toQString(field.stringValue());
  if (edit.text() != text) edit.setText(text);
  const QString placeholder = toQString(field.placeholderString());
  if (edit.placeholderText() != placeholder) edit.setPlaceholderText(placeholder);
  edit.setReadOnly(!field.isEditable());
}

void editsToView(QLineEdit& edit, const std::weak_ptr<Control>& control) {
  QObject::connect(&edit, &QLineEdit::textEdited, &edit, [control](const QString& text) {
    if (auto field = std::static_pointer_cast<TextField>(control.lock())) field->userEditedText(text.toStdString());
  });
}

// A field's height comes from the widget; its width from the layout, as input fields have none.
Size fieldSize(QWidget& widget) { return Size{noIntrinsicMetric, static_cast<double>(widget.sizeHint().height())}; }

Qt::Alignment qtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::right: return Qt::AlignRight;
    case TextAlignment::center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// The field's text colour (where it has one) on the role the widget writes its text with.
void showTextColor(QWidget& widget, const TextField& field, QPalette::ColorRole role) {
  if (!field.textColor()) return;
  QPalette colours = widget.palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) colours.setColor(group, role, toQColor(*field.textColor()));
  widget.setPalette(colours);
}

// Runs as rich text: each run in its font and, where it has one, its colour. Qt writes the
// document out itself, so every character is escaped and every font kept exactly.
QString richTextOf(const AttributedString& text) {
  QTextDocument document;
  QTextCursor cursor(&document);
  for (const TextRun& run : text.runs()) {
    QTextCharFormat format;
    format.setFont(toQFont(run.font), QTextCharFormat::FontPropertiesAll);
    if (run.color) format.setForeground(toQColor(*run.color));
    cursor.insertText(toQString(run.text), format);
  }
  return document.toHtml();
}

// A label that shows its field's placeholder, in the placeholder colour, while it has no text,
// and is measured for whichever of the two it shows. A plain one-line text that ends with "…"
// where it meets the edge is drawn here too.
class PlaceholderLabel : public QLabel {
 public:
  void setPlaceholder(const QString& placeholder) {
    if (placeholder_ == placeholder) return;
    placeholder_ = placeholder;
    updateGeometry();
    update();
  }
  void setTruncatesTail(bool truncates) {
    if (truncatesTail_ == truncates) return;
    truncatesTail_ = truncates;
    update();
  }
  QSize sizeHint() const override { return withPlaceholder(QLabel::sizeHint()); }
  QSize minimumSizeHint() const override { return withPlaceholder(QLabel::minimumSizeHint()); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const bool placeholder = showsPlaceholder();
    const bool truncated = truncatesTail_ && textFormat() == Qt::PlainText && !wordWrap();
    if (!placeholder && !truncated) return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(placeholder ? QPalette::PlaceholderText : foregroundRole()));
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QString shown = placeholder ? placeholder_ : text();
    // The text runs in the direction of its first strong letter, so a right-to-left text keeps
    // its start at the right and ends with "…" at the left, where it was cut.
    painter.setLayoutDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(area, static_cast<int>(alignment() | Qt::AlignAbsolute) | Qt::TextSingleLine,
                     fontMetrics().elidedText(shown, Qt::ElideRight, area.width()));
  }

 private:
  bool showsPlaceholder() const { return text().isEmpty() && !placeholder_.isEmpty(); }
  QSize withPlaceholder(QSize hint) const {
    if (!showsPlaceholder()) return hint;
    const QMargins around = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    return hint.expandedTo(QSize(fontMetrics().horizontalAdvance(placeholder_), fontMetrics().height())
                               .grownBy(around));
  }

  QString placeholder_;
  bool truncatesTail_ = false;
};

class LabelKind : public ControlKind {
 public:
  bool handles(const Control& control) const override {
    const auto* field = dynamic_cast<const TextField*>(&control);
    return field != nullptr && field->isLabel() && dynamic_cast<const ComboBox*>(&control) == nullptr;
  }
  QWidget* make(const Control&) const override {
    auto* label = new PlaceholderLabel;
    label->setTextFormat(Qt::PlainText);
    return label;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& label = static_cast<PlaceholderLabel&>(widget);
    const auto& field = static_cast<const TextField&>(control);
    label.setPlaceholder(toQString(field.placeholderString()));
    // Attributed text as rich text; plain text stays plain, so no character is taken for markup.
    const bool rich = field.hasAttributedValue();
    label.setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    const QString text = rich ? richTextOf(field.attributedStringValue()) : toQString(field.stringValue());
    if (label.text() != text) label.setText(text);
    showTextColor(label, field, QPalette::WindowText);
    // A label that draws its background fills it with its colour (the window's without one).
    const bool fills = field.drawsBackground() && field.backgroundColor().has_value();
    label.setAutoFillBackground(fills);
    if (fills) {
      QPalette colours = label.palette();
      colours.setColor(QPalette::Window, toQColor(*field.backgroundColor()));
      label.setPalette(colours);
    }
    label.setTextInteractionFlags(field.isSelectable() ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    label.setWordWrap(!field.usesSingleLineMode());
    label.setTruncatesTail(field.lineBreakMode() == LineBreakMode::byTruncatingTail);
    label.setAlignment(qtAlignment(field.alignment()) | Qt::AlignTop);
  }
  void connect(QWidget&, const std::weak_ptr<Control>&) const override {}
};

// Asks the field's formatter about each edit: a refused one is not made.
class FormatterValidator : public QValidator {
 public:
  FormatterValidator(QObject* parent, std::weak_ptr<Control> control) : QValidator(parent), control_(std::move(control)) {}
  State validate(QString& input, int&) const override {
    auto field = std::static_pointer_cast<TextField>(control_.lock());
    return field == nullptr || field->acceptsEdit(input.toStdString()) ? Acceptable : Invalid;
  }

 private:
  std::weak_ptr<Control> control_;
};

// The field editor: command keys go to the view first, the editing session follows the keyboard
// focus, and losing it to another window or to a menu that pops up does not end the session.
class EditField : public QLineEdit {
 public:
  void setControl(std::weak_ptr<Control> control) {
    control_ = control;
    setValidator(new FormatterValidator(this, std::move(control)));
  }

  // A rounded bezel: the field draws its own capsule frame and keeps its text inside the curve.
  void setRounded(bool rounded) {
    if (rounded_ == rounded) return;
    rounded_ = rounded;
    update();
  }
  bool isRounded() const { return rounded_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (rounded_) {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      const double radius = height() / 2.0;
      painter.setPen(QPen(palette().color(QPalette::Mid), 1));
      painter.setBrush(fill_);
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    QLineEdit::paintEvent(event);
  }

 public:
  // What a rounded frame is filled with (the line edit's own base is then left clear).
  void setRoundedFill(QColor fill) { fill_ = fill; }

 protected:
  bool event(QEvent* event) override {
    // Tab and Backtab arrive here before Qt moves the focus itself.
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
      if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        if (auto view = field()) view->userCommand(back ? TextCommand::insertBacktab : TextCommand::insertTab);
        return true;
      }
    }
    return QLineEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const auto view = field();
    const std::optional<TextCommand> command = commandOf(*event);
    if (view == nullptr || !command) return QLineEdit::keyPressEvent(event);
    const CommandOutcome outcome = view->userCommand(*command);
    switch (*command) {
      case TextCommand::moveUp:
      case TextCommand::moveDown:
        if (outcome == CommandOutcome::left) *command == TextCommand::moveUp ? home(false) : end(false);
        event->accept();
        break;
      case TextCommand::insertNewline:
        // Ended here, the key goes on to the window's default button; taken by the field, it stops.
        outcome == CommandOutcome::taken ? event->accept() : event->ignore();
        // The text is selected for the next typing, in a field that still has the keyboard.
        if (outcome == CommandOutcome::handled && view->isEnabled() && hasFocus()) selectAll();
        break;
      case TextCommand::complete:
        // Nobody offers completions: the line edit does what it does with the key.
        if (outcome == CommandOutcome::left) return QLineEdit::keyPressEvent(event);
        event->accept();
        break;
      default:
        outcome == CommandOutcome::left ? event->ignore() : event->accept();
        break;
    }
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (auto view = field(); view != nullptr && !view->isEditing()) view->editingSessionBegan();
  }

  void focusOutEvent(QFocusEvent* event) override {
    // The menu bar borrows the keyboard (Alt, F10) as an open menu does: the selection stays for
    // Edit's commands and the editing goes on.
    if (event->reason() == Qt::MenuBarFocusReason) {
      const int start = selectionStart();
      const auto length = static_cast<int>(selectedText().size());
      QLineEdit::focusOutEvent(event);
      if (start >= 0) setSelection(start, length);
      return;
    }
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (auto view = field()) view->editingSessionEnded(viewHolding(QApplication::focusWidget()));
  }

 private:
  std::shared_ptr<TextField> field() const { return std::static_pointer_cast<TextField>(control_.lock()); }

  static std::optional<TextCommand> commandOf(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event.key() == Qt::Key_Space && modifiers == Qt::ControlModifier) return TextCommand::complete;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (event.key()) {
      case Qt::Key_Up: return TextCommand::moveUp;
      case Qt::Key_Down: return TextCommand::moveDown;
      case Qt::Key_Return:
      case Qt::Key_Enter: return TextCommand::insertNewline;
      case Qt::Key_Escape: return TextCommand::cancelOperation;
      default: return std::nullopt;
    }
  }

  std::weak_ptr<Control> control_;
  bool rounded_ = false;
  QColor fill_;
};

class FieldKind : public ControlKind {
 public:
  bool handles(const Control& control) const override {
    const auto* field = dynamic_cast<const TextField*>(&control);
    return field != nullptr && !field->isLabel() && dynamic_cast<const ComboBox*>(&control) == nullptr;
  }
  QWidget* make(const Control& control) const override {
    auto* edit = new EditField;
    if (dynamic_cast<const SecureTextField*>(&control) != nullptr) edit->setEchoMode(QLineEdit::Password);
    return edit;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& edit = static_cast<QLineEdit&>(widget);
    const auto& field = static_cast<const TextField&>(control);
    showText(edit, field);
    edit.setAlignment(qtAlignment(field.alignment()) | Qt::AlignVCenter);
    showTextColor(edit, field, QPalette::Text);
    // The background: the field's colour, the desktop's field colour, or none at all.
    QPalette colours = edit.palette();
    QColor base = field.backgroundColor() ? toQColor(*field.backgroundColor()) : colours.color(QPalette::Base);
    if (!field.drawsBackground()) base = Qt::transparent;
    const bool rounded = field.isBezeled() && field.bezelStyle() == TextFieldBezelStyle::rounded;
    auto& editor = static_cast<EditField&>(edit);
    editor.setRounded(rounded);
    editor.setRoundedFill(base);
    colours.setColor(QPalette::Base, rounded ? QColor(Qt::transparent) : base);
    edit.setPalette(colours);
    edit.setFrame(!rounded && (field.isBezeled() || field.isBordered()));
    const int inset = rounded ? edit.sizeHint().height() / 4 : 0;
    edit.setTextMargins(inset, 0, inset, 0);
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    auto& edit = static_cast<EditField&>(widget);
    edit.setControl(control);
    editsToView(edit, control);
  }
  Size measure(QWidget& widget, const Control&) const override { return fieldSize(widget); }
};

// A theme's symbol in the colour placeholders are written in (4.5:1 on a field), whatever colour
// the theme drew it in, taken from the palette each time it is drawn: it follows light and dark.
class PlaceholderTintedIcon : public QIconEngine {
 public:
  explicit PlaceholderTintedIcon(QIcon icon) : icon_(std::move(icon)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, shown);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap shown = icon_.pixmap(size, mode, state);
    QPainter painter(&shown);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shown.rect(), QApplication::palette().color(QPalette::PlaceholderText));
    return shown;
  }
  QIconEngine* clone() const override { return new PlaceholderTintedIcon(icon_); }

 private:
  QIcon icon_;
};

// A search field: a magnifier before the text and a clear button after it while it holds text.
// It is at least as wide as it must be to show its placeholder whole.
class SearchFieldKind : public FieldKind {
 public:
  bool handles(const Control& control) const override {
    return dynamic_cast<const SearchField*>(&control) != nullptr && FieldKind::handles(control);
  }
  QWidget* make(const Control& control) const override {
    auto* edit = static_cast<QLineEdit*>(FieldKind::make(control));
    edit->setClearButtonEnabled(true);
    const QIcon icon = themeQIcon({QStringLiteral("edit-find-symbolic"), QStringLiteral("edit-find")});
    if (!icon.isNull()) edit->addAction(QIcon(new PlaceholderTintedIcon(icon)), QLineEdit::LeadingPosition);
    return edit;
  }
  Size measure(QWidget& widget, const Control& control) const override {
    auto& edit = static_cast<QLineEdit&>(widget);
    const QFontMetrics metrics(edit.font());
    // Qt's size hint is room for seventeen x's inside the frame, the margins and the side icons;
    // the placeholder takes the x's place.
    const int chrome = edit.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int text = metrics.horizontalAdvance(toQString(static_cast<const TextField&>(control).placeholderString()));
    return Size{static_cast<double>(chrome + text + 1), fieldSize(widget).height};
  }
};

// Return in a combo box's field is the field's: it sends the action, and the combo box neither
// adds the text to its list nor chooses an item; the key then goes on to the window.
class ComboReturnFilter : public QObject {
 public:
  ComboReturnFilter(QLineEdit* edit, std::weak_ptr<Control> control) : QObject(edit), control_(std::move(control)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (auto box = std::static_pointer_cast<ComboBox>(control_.lock())) box->userPressedReturn();
    // The combo box's peer passes it up to the window, as Qt passes keys a widget leaves alone.
    QWidget* box = static_cast<QWidget*>(watched)->parentWidget();
    if (box != nullptr && box->parentWidget() != nullptr) {
      QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
      QCoreApplication::sendEvent(box->parentWidget(), &copy);
    }
    return true;
  }

 private:
  std::weak_ptr<Control> control_;
};

// A combo box's list tells its view when it is about to show and when it has gone.
class ProposalBox : public QComboBox {
 public:
  std::function<void()> willShow;
  std::function<void()> dismissed;

  void showPopup() override {
    if (willShow) willShow();
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (dismissed) dismissed();
  }
};

// The proposals with the view's per-row answers: a refused row can be neither chosen nor
// highlighted and is drawn disabled; colours and fonts as the view's list delegate gives them.
void showRows(QComboBox& box, const ComboBox& combo) {
  const int count = combo.numberOfItems();
  QStringList items;
  for (int i = 0; i < count; ++i) items << toQString(combo.itemObjectValue(i));
  QStringList shown;
  for (int i = 0; i < box.count(); ++i) shown << box.itemText(i);
  if (shown != items) {
    box.clear();
    box.addItems(items);
  }
  auto* model = qobject_cast<QStandardItemModel*>(box.model());
  if (model == nullptr) return;
  for (int i = 0; i < count; ++i) {
    QStandardItem* row = model->item(i);
    const ComboBoxRowLook look = combo.lookOfRow(i);
    row->setFlags(combo.isRowSelectable(i) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    row->setData(look.textColor ? QVariant(QBrush(toQColor(*look.textColor))) : QVariant(), Qt::ForegroundRole);
    row->setData(look.font ? QVariant(toQFont(*look.font)) : QVariant(), Qt::FontRole);
  }
}

class ComboBoxKind : public ControlKind {
 public:
  bool handles(const Control& control) const override { return dynamic_cast<const ComboBox*>(&control) != nullptr; }
  QWidget* make(const Control&) const override {
    auto* box = new ProposalBox;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& box = static_cast<QComboBox&>(widget);
    const auto& combo = static_cast<const ComboBox&>(control);
    showRows(box, combo);
    if (box.currentIndex() != combo.indexOfSelectedItem()) box.setCurrentIndex(combo.indexOfSelectedItem());
    showText(*box.lineEdit(), combo);
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    auto& box = static_cast<ProposalBox&>(widget);
    editsToView(*box.lineEdit(), control);
    box.lineEdit()->installEventFilter(new ComboReturnFilter(box.lineEdit(), control));
    QObject::connect(&box, &QComboBox::activated, &box, [control](int index) {
      if (auto combo = std::static_pointer_cast<ComboBox>(control.lock())) combo->userChoseItemAtIndex(index);
    });
    box.willShow = [control, &box] {
      auto combo = std::static_pointer_cast<ComboBox>(control.lock());
      if (combo == nullptr) return;
      combo->listWillPopUp();
      // The view may have changed its rows or their looks on hearing it.
      showRows(box, *combo);
      showText(*box.lineEdit(), *combo);
    };
    box.dismissed = [control] {
      if (auto combo = std::static_pointer_cast<ComboBox>(control.lock())) combo->listWasDismissed();
    };
  }
  Size measure(QWidget& widget, const Control&) const override { return fieldSize(widget); }
};
}  // namespace

void addFieldKinds() {
  ControlKind::add(std::make_unique<LabelKind>());
  ControlKind::add(std::make_unique<FieldKind>());
  ControlKind::add(std::make_unique<SearchFieldKind>());
  ControlKind::add(std::make_unique<ComboBoxKind>());
}

}  // namespace pellora::platform
