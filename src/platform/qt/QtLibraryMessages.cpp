#include "platform/qt/QtLibraryMessages.h"

#include <dlfcn.h>
#include <png.h>

#include <QString>
#include <QtGlobal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace pellora::platform {
namespace {

void qtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const bool named = context.category != nullptr && std::strcmp(context.category, "default") != 0;
  const std::string text = (named ? std::string(context.category) + ": " : std::string()) + message.toStdString();
  if (type == QtFatalMsg) {
    platformLog(text);
  } else {
    debugLog("Qt: " + text);
  }
}

// libtiff's handlers, as its header declares them (the library is loaded by Qt's TIFF reader; its
// development files need not be there).
using TiffHandler = void (*)(const char* module, const char* format, va_list arguments);
using TiffHandlerSetter = TiffHandler (*)(TiffHandler);

void tiffMessage(const char* kind, const char* module, const char* format, va_list arguments) {
  if (!debugTracesEnabled()) return;
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  debugLog(std::string("libtiff ") + kind + (module != nullptr ? std::string(" in ") + module : "") + ": " + text);
}
void tiffWarning(const char* module, const char* format, va_list arguments) {
  tiffMessage("warning", module, format, arguments);
}
void tiffError(const char* module, const char* format, va_list arguments) {
  tiffMessage("error", module, format, arguments);
}

void routeTiffMessages() {
  for (const char* name : {"libtiff.so.6", "libtiff.so.5"}) {
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);  // kept loaded: its handlers stay set
    if (library == nullptr) continue;
    const auto set = [&](const char* setter, TiffHandler handler) {
      if (void* symbol = ::dlsym(library, setter)) reinterpret_cast<TiffHandlerSetter>(symbol)(handler);
    };
    set("TIFFSetWarningHandler", tiffWarning);
    set("TIFFSetErrorHandler", tiffError);
    return;
  }
}

// libpng's errors: Qt's PNG reader gives libpng no error function of its own, so libpng would write
// them to standard error itself. Each reader's error function is set through this one (it stands
// in for libpng's, which it calls): an error goes to the debug log and ends the read, as libpng's
// own would.
using PngErrorFunctionSetter = void (*)(png_structrp, png_voidp, png_error_ptr, png_error_ptr);

[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  debugLog(std::string("libpng error: ") + message);
  using Jump = void (*)(png_const_structrp, int);
  static const auto jump = reinterpret_cast<Jump>(::dlsym(RTLD_NEXT, "png_longjmp"));
  if (jump != nullptr) jump(png, 1);
  std::abort();  // as libpng ends a read that set no place to jump back to
}

}  // namespace

void routeLibraryMessagesToDebugLog() {
  qInstallMessageHandler(qtMessage);
  routeTiffMessages();
}

}  // namespace pellora::platform

extern "C" void png_set_error_fn(png_structrp png, png_voidp errorPointer, png_error_ptr errorFunction,
                                 png_error_ptr warningFunction) {
  static const auto libpngSetter =
      reinterpret_cast<pellora::platform::PngErrorFunctionSetter>(::dlsym(RTLD_NEXT, "png_set_error_fn"));
  if (libpngSetter == nullptr) return;
  libpngSetter(png, errorPointer, errorFunction != nullptr ? errorFunction : pellora::platform::pngError,
               warningFunction);
}
