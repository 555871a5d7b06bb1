/*
 * Translates between the program's pasteboard and Qt's QMimeData and runs drags through QDrag.
 * mimeFormat maps a pasteboard type to the format used both when writing drag data and when
 * reading dropped data, so the two directions agree. begin builds the data and, for a non-empty
 * image rect, a faded picture of that part of the view. It then blocks in QDrag::exec until the
 * drop and reports the operation through `ended`.
 */
#include "platform/qt/QtDragging.h"

#include <QCursor>
#include <QDrag>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include "platform/qt/PeerWidget.h"
#include "platform/qt/QtConversions.h"

namespace pellora::platform {

QString mimeFormat(const std::string& type) {
  if (type == pasteboardType::fileURL) return QStringLiteral("text/uri-list");
  if (type == pasteboardType::string) return QStringLiteral("text/plain");
  // A type containing a slash is taken as a MIME type already; any other, say "color", becomes
  // "application/x-color".
  if (type.find('/') != std::string::npos) return toQString(type);
  return QStringLiteral("application/x-") + toQString(type);
}

QMimeData* toMimeData(const DraggingPasteboard& pasteboard) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const auto& item : pasteboard.pasteboardItems()) {
    for (const auto& type : item.types()) {
      const std::string text = *item.string(type);
      // File URLs from all items are gathered into one list and set once at the end, since setUrls
      // replaces any earlier list.
      if (type == pasteboardType::fileURL) {
        urls.append(QUrl::fromEncoded(QByteArray::fromStdString(text)));
      } else if (!data->hasFormat(mimeFormat(type))) {
        if (type == pasteboardType::string) data->setText(toQString(text));
        else data->setData(mimeFormat(type), QByteArray::fromStdString(text));
      }
    }
  }
  if (!urls.isEmpty()) data->setUrls(urls);
  return data;
}

DraggingPasteboard fromMimeData(const QMimeData& data, const std::vector<std::string>& types) {
  DraggingPasteboard pasteboard;
  for (const auto& type : types) {
    if (type == pasteboardType::fileURL) {
      // Each valid URL becomes its own pasteboard item, holding the URL's encoded form.
      for (const QUrl& url : data.urls()) {
        if (!url.isValid()) continue;
        PasteboardItem item;
        item.setString(url.toEncoded().toStdString(), type);
        pasteboard.writeItem(std::move(item));
      }
    } else if (data.hasFormat(mimeFormat(type))) {
      // Plain text is read through text(); every other type is read as the raw bytes of its
      // format.
      const std::string text = type == pasteboardType::string ? data.text().toStdString()
                                                               : data.data(mimeFormat(type)).toStdString();
      pasteboard.setString(text, type);
    }
  }
  return pasteboard;
}

void QtDraggingSessionBackend::begin(View& source, const DraggingPasteboard& pasteboard, const Rect& imageRect,
                                     DraggingSession::Ended ended) {
  PeerWidget* widget = PeerWidget::of(source);
  // A view with no widget cannot start a drag, so the session ends at once with no operation.
  if (widget == nullptr) {
    ended(DragOperation::none);
    return;
  }
  auto* drag = new QDrag(widget);
  drag->setMimeData(toMimeData(pasteboard));
  if (!imageRect.isEmpty()) {
    // A faded picture of that part of the view, held where the pointer took it.
    const QRect area = QRectF(widget->widgetPoint(imageRect.origin), widget->widgetPoint({imageRect.maxX(), imageRect.maxY()}))
                           .normalized()
                           .toAlignedRect();
    // Sized in device pixels, e.g. a 100×40 area at ratio 2 gives 200×80, then tagged with the
    // ratio so it paints at the area's logical size.
    QPixmap picture(area.size() * widget->devicePixelRatioF());
    picture.setDevicePixelRatio(widget->devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
      QPainter painter(&picture);
      painter.setOpacity(0.75);
      painter.drawPixmap(0, 0, widget->grab(area));
    }
    drag->setPixmap(picture);
    // The hot spot is the pointer's offset from the area's top-left, which keeps the picture where
    // the pointer grabbed it.
    drag->setHotSpot(widget->mapFromGlobal(QCursor::pos()) - area.topLeft());
  }
  // Copy and move are offered, with move as the default; exec runs its own loop until drop or
  // cancel, and any other result reports none.
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  ended(action == Qt::MoveAction ? DragOperation::move
        : action == Qt::CopyAction ? DragOperation::copy
                                   : DragOperation::none);
}

}  // namespace pellora::platform
