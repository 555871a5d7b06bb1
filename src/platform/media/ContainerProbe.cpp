/*
 * Opens a local file with FFmpeg under fixed limits and copies what the container reports into a
 * ContainerProbe. probeContainer rejects anything but a regular file and sets up logging and
 * allocation limits. It then opens the file through the file protocol only, with a whitelist of
 * demuxers, a probe size and a deadline that FFmpeg's interrupt callback checks. After a short
 * stream-info pass it copies the global tags in order, the duration from durationOf, the overall
 * bit rate and one ContainerStream per stream from streamOf. It closes the context before
 * returning.
 */
#include "platform/media/ContainerProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <chrono>
#include <mutex>

#include "platform/media/FfmpegAllocationLimit.h"
#include "platform/media/LibraryLogs.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

// Container formats we open; image, playlist and raw-stream demuxers are not among them.
constexpr const char* demuxers = "mov,mp4,m4a,3gp,3g2,mj2,mp3,aac,aiff,wav,caf,amr,au,ac3,eac3,matroska,webm,"
                                 "avi,mpegts,mpeg,flac,ogg,asf";
// Budget for one call. The deadline is fixed before avformat_open_input, so this one budget covers
// both opening the file and the stream-info pass.
constexpr std::chrono::seconds timeLimit{10};

using Clock = std::chrono::steady_clock;

// FFmpeg polls this during blocking work, and returning 1 makes it abort. The argument is the
// deadline on probeContainer's stack, so the callback is only valid while that call runs.
int interruptAfterDeadline(void* deadline) {
  return Clock::now() > *static_cast<Clock::time_point*>(deadline) ? 1 : 0;
}

// Data, attachment and unknown media types all fall to other.
ContainerStream::Kind kindOf(AVMediaType type) {
  switch (type) {
    case AVMEDIA_TYPE_VIDEO: return ContainerStream::Kind::video;
    case AVMEDIA_TYPE_AUDIO: return ContainerStream::Kind::audio;
    case AVMEDIA_TYPE_SUBTITLE: return ContainerStream::Kind::subtitle;
    default: return ContainerStream::Kind::other;
  }
}

// The longest stream, when the container states no overall duration.
std::optional<double> durationOf(const AVFormatContext* context) {
  // The container's figure is in AV_TIME_BASE units (microseconds), so 12,500,000 becomes 12.5 s.
  if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
    return static_cast<double>(context->duration) / AV_TIME_BASE;
  }
  std::optional<double> longest;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream* stream = context->streams[i];
    // A zero denominator would make av_q2d divide by zero. Such streams, and those without a
    // positive duration, are skipped; if none is left the result is none.
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0 || stream->time_base.den == 0) continue;
    // Ticks times the stream's time base: 900,000 ticks at 1/90000 give 10 s, and the longest
    // stream wins.
    const double seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (!longest || seconds > *longest) longest = seconds;
  }
  return longest;
}

// A bit rate of zero or less stays unset. Width and height are copied as FFmpeg gives them.
ContainerStream streamOf(const AVStream* stream) {
  const AVCodecParameters* parameters = stream->codecpar;
  ContainerStream result;
  result.kind = kindOf(parameters->codec_type);
  result.codec = avcodec_get_name(parameters->codec_id);
  if (parameters->bit_rate > 0) result.bitRate = parameters->bit_rate;
  result.width = parameters->width;
  result.height = parameters->height;
  // Prefers the raw sample depth and falls back to the coded one, which may also be 0.
  result.bitsPerSample =
      parameters->bits_per_raw_sample > 0 ? parameters->bits_per_raw_sample : parameters->bits_per_coded_sample;
  // DesktopSearchItem skips streams marked this way, so an audio file's cover picture adds no
  // codec or frame size.
  result.attachedPicture = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
  return result;
}

}  // namespace

// Only this exact prefix is removed, and any other tag is returned unchanged. The view points into
// the caller's text.
std::string_view withoutQuickTimePrefix(std::string_view tag) {
  constexpr std::string_view quickTime = "com.apple.quicktime.";
  if (tag.starts_with(quickTime)) tag.remove_prefix(quickTime.size());
  return tag;
}

std::optional<ContainerProbe> probeContainer(const std::string& path) {
  // Checked before any FFmpeg setup, so directories, devices and FIFOs never reach a demuxer.
  if (!isRegularFile(path)) return std::nullopt;
  routeFfmpegLogToDebugLog();
  limitFfmpegAllocations();

  AVFormatContext* context = avformat_alloc_context();
  if (context == nullptr) return std::nullopt;
  // The callback holds this local's address; the context is closed before this frame ends.
  Clock::time_point deadline = Clock::now() + timeLimit;
  context->interrupt_callback = {&interruptAfterDeadline, &deadline};
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", demuxers, 0);
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // Bounds the bytes read while guessing the format.
  av_dict_set(&options, "probesize", "1000000", 0);
  const std::string url = "file:" + path;  // never read as another protocol's address
  // Recognized entries are taken out of options and any rest is left. The next line frees it
  // either way.
  const int opened = avformat_open_input(&context, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return std::nullopt;  // the context is freed on failure

  // Stream facts the headers leave open (an MP3's duration and bit rate) come from a bounded look at
  // the first packets; a file that fails here still has its header's facts.
  context->max_analyze_duration = AV_TIME_BASE;
  // With max_analyze_duration set to AV_TIME_BASE, this pass reads about one second of media.
  avformat_find_stream_info(context, nullptr);

  ContainerProbe probe;
  const AVDictionaryEntry* tag = nullptr;
  // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
  // continues the walk. All tags are copied in stored order, duplicates included.
  while ((tag = av_dict_get(context->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
    probe.tags.emplace_back(tag->key, tag->value);
  }
  probe.durationSeconds = durationOf(context);
  // A zero or unknown overall bit rate leaves the field empty.
  if (context->bit_rate > 0) probe.bitRate = context->bit_rate;
  for (unsigned i = 0; i < context->nb_streams; ++i) probe.streams.push_back(streamOf(context->streams[i]));
  // Frees the context and nulls the pointer. Everything needed has already been copied into probe.
  avformat_close_input(&context);
  return probe;
}

}  // namespace pellora::platform
