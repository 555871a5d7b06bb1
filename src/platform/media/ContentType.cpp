/*
 * Finds a file's content type by handing an open descriptor to libmagic, then maps the MIME type
 * to a type identifier through a fixed table. mimeTypeOf opens the path without blocking and uses
 * fstat to confirm it is a regular file. It then asks one process-wide libmagic handle, under a
 * mutex. contentTypeOf chains that with typeIdentifierOfMimeType, which returns the MIME type
 * itself when the table has no entry for it.
 */
#include "platform/media/ContentType.h"

#include <fcntl.h>
#include <magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string_view>
#include <utility>

namespace pellora::platform {
namespace {

// Searched from the top, and the first match wins. Several MIME spellings share one identifier
// (image/bmp and image/x-ms-bmp), so the map cannot be reversed.
constexpr std::pair<std::string_view, std::string_view> typeIdentifiers[] = {
    {"image/jpeg", "public.jpeg"},
    {"image/png", "public.png"},
    {"image/heic", "public.heic"},
    {"image/heif", "public.heif"},
    {"image/avif", "public.avif"},
    {"image/tiff", "public.tiff"},
    {"image/gif", "com.compuserve.gif"},
    {"image/webp", "org.webmproject.webp"},
    {"image/bmp", "com.microsoft.bmp"},
    {"image/x-ms-bmp", "com.microsoft.bmp"},
    {"image/x-canon-cr2", "com.canon.cr2-raw-image"},
    {"image/x-canon-cr3", "com.canon.cr3-raw-image"},
    {"image/x-nikon-nef", "com.nikon.raw-image"},
    {"image/x-olympus-orf", "com.olympus.raw-image"},
    {"image/vnd.adobe.photoshop", "com.adobe.photoshop-image"},
    {"video/quicktime", "com.apple.quicktime-movie"},
    {"video/mp4", "public.mpeg-4"},
    {"video/x-m4v", "com.apple.m4v-video"},
    {"video/3gpp", "public.3gpp"},
    {"video/3gpp2", "public.3gpp2"},
    {"video/x-msvideo", "public.avi"},
    {"video/x-matroska", "org.matroska.mkv"},
    {"video/webm", "org.webmproject.webm"},
    {"video/mpeg", "public.mpeg"},
    {"video/mp2t", "public.mpeg-2-transport-stream"},
    {"audio/mpeg", "public.mp3"},
    {"audio/mp4", "com.apple.m4a-audio"},
    {"audio/x-m4a", "com.apple.m4a-audio"},
    {"audio/x-wav", "com.microsoft.waveform-audio"},
    {"audio/wav", "com.microsoft.waveform-audio"},
    {"audio/x-aiff", "public.aiff-audio"},
    {"audio/aiff", "public.aiff-audio"},
    {"audio/x-hx-aac-adts", "public.aac-audio"},
    {"audio/aac", "public.aac-audio"},
    {"audio/flac", "org.xiph.flac"},
    {"audio/x-flac", "org.xiph.flac"},
    {"audio/ogg", "org.xiph.ogg-audio"},
    {"audio/amr", "org.3gpp.adaptive-multi-rate-audio"},
    {"audio/x-caf", "com.apple.coreaudio-format"},
    {"application/pdf", "com.adobe.pdf"},
    {"application/zip", "public.zip-archive"},
    {"application/json", "public.json"},
    {"application/xml", "public.xml"},
    {"text/xml", "public.xml"},
    {"text/html", "public.html"},
    {"text/plain", "public.plain-text"},
};

// libmagic's handles are not thread-safe: one shared handle, used under a lock.
std::mutex magicMutex;

// Built once by the thread-safe static initializer. If opening or loading the default database
// fails, the handle stays null for the rest of the process and every lookup yields none.
magic_t sharedMagic() {
  static const magic_t cookie = [] {
    magic_t handle = magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR);
    if (handle != nullptr && magic_load(handle, nullptr) != 0) {
      magic_close(handle);
      handle = nullptr;
    }
    return handle;
  }();
  return cookie;
}

}  // namespace

// A linear, exact comparison: any other spelling or case gets no match and is returned unchanged.
std::string typeIdentifierOfMimeType(const std::string& mimeType) {
  for (const auto& [mime, identifier] : typeIdentifiers) {
    if (mime == mimeType) return std::string(identifier);
  }
  return mimeType;
}

std::optional<std::string> mimeTypeOf(const std::string& path) {
  // Non-blocking, so that a path that turned into a FIFO meanwhile cannot hold us; checked again.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A missing or unreadable path gives none.
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> type;
  // The regular-file test runs on the opened descriptor rather than the path, so it judges the
  // same object libmagic will read.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    std::lock_guard lock(magicMutex);
    if (const magic_t cookie = sharedMagic()) {
      // A null result from libmagic leaves type empty. The text is copied while the lock is held,
      // because it lives in the shared handle's buffer.
      if (const char* mime = magic_descriptor(cookie, descriptor)) type = mime;
    }
  }
  ::close(descriptor);
  // The descriptor is closed on every path that opened it.
  return type;
}

std::optional<std::string> contentTypeOf(const std::string& path) {
  const auto mime = mimeTypeOf(path);
  // No MIME type means no content type; a MIME type with no table entry comes back as itself.
  if (!mime) return std::nullopt;
  return typeIdentifierOfMimeType(*mime);
}

}  // namespace pellora::platform
