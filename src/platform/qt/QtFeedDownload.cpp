#include "platform/qt/QtFeedDownload.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <memory>

#include "platform/core/ByteCountFormatter.h"

namespace pellora::platform {

namespace {
std::string secondsText(std::chrono::milliseconds time) {
  return QString::number(static_cast<double>(time.count()) / 1000.0).toStdString() + " seconds";
}

// Runs in the download's thread, whose event loop carries the request; ends the thread when done.
void run(QObject* context, const QNetworkRequest& request, QtFeedDownload::Limits limits,
         const QtFeedDownload::Finished& finished) {
  auto* manager = new QNetworkAccessManager(context);
  QNetworkReply* reply = manager->get(request);
  // Qt keeps no more than this much of the answer waiting to be read.
  reply->setReadBufferSize(limits.maxBytes + 1);
  auto document = std::make_shared<QByteArray>();
  auto error = std::make_shared<std::string>();
  auto* deadline = new QTimer(context);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, reply, [reply, error, limits] {
    *error = "The update feed could not be read within " + secondsText(limits.timeLimit) + ".";
    reply->abort();
  });
  // Takes what has arrived, up to the limit; a larger answer is given up.
  auto take = [reply, document, error, limits] {
    if (!error->empty()) return;
    document->append(reply->read(limits.maxBytes + 1 - document->size()));
    if (document->size() > limits.maxBytes) {
      *error = "The update feed is larger than " + ByteCountFormatter::string(limits.maxBytes) + ".";
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, document, error, deadline, take, finished] {
    deadline->stop();
    if (error->empty() && reply->error() != QNetworkReply::NoError) {
      *error = "The update feed could not be read: " + reply->errorString().toStdString();
    }
    if (error->empty() && reply->bytesAvailable() > 0) take();
    if (error->empty()) {
      finished(std::move(*document), {});
    } else {
      finished(std::nullopt, *error);
    }
    QThread::currentThread()->quit();
  });
  deadline->start(limits.timeLimit);
}
}  // namespace

void QtFeedDownload::start(const QNetworkRequest& request, Limits limits, Finished finished) {
  auto* thread = new QThread;
  thread->setObjectName(QStringLiteral("Update feed"));
  auto* context = new QObject;  // owns the download's objects, in its thread
  context->moveToThread(thread);
  QObject::connect(thread, &QThread::started, context,
                   [context, request, limits, finished] { run(context, request, limits, finished); });
  QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  // At the program's end a download still running is dropped, and its thread waited for.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread, [thread] {
    thread->quit();
    thread->wait();
  });
  thread->start();
}

}  // namespace pellora::platform
