/*
 * Opens a video file through FFmpeg, limited to local files and a fixed list of container formats,
 * picks the best video stream, seeks a little way in, decodes the first frame it yields, then
 * scales and rotates it into the requested bounds. The caller's DecodingLimits run through the
 * whole path: FFmpeg's interrupt callback polls them during reads, their pixel maximum rejects
 * oversized streams and frames, and an expired limit ends the call without a picture. Each FFmpeg
 * object is held by a unique_ptr with its own closer, so every early return frees what was made.
 */
#include "platform/media/VideoFrame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/media/FfmpegAllocationLimit.h"
#include "platform/media/LibraryLogs.h"
#include "platform/media/PixelConversion.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

// Containers we open for a frame; image, playlist and raw-stream demuxers are not among them.
constexpr const char* demuxers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,asf,flv,mpegts,mpeg,dv,mxf,rm,wtv,mp3,flac,ogg";
// Packets read while looking for one decodable frame.
constexpr int maximumPackets = 2000;

// Deleters for the unique_ptrs below; FFmpeg's free functions take the pointer's address and null
// it.
struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameCloser {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// FFmpeg polls this during blocking work; a nonzero result makes the pending open, probe or read
// fail early.
int interruptWhenExpired(void* limits) { return static_cast<const DecodingLimits*>(limits)->expired() ? 1 : 0; }

// Clockwise quarter turns that make the stream's pictures upright.
int quarterTurnsOf(const AVStream* stream) {
  size_t size = 0;
  const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // Side data shorter than a 3×3 matrix of 32-bit values counts as no rotation.
  if (matrix == nullptr || size < 9 * sizeof(std::int32_t)) return 0;
  const double counterclockwise = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
  if (std::isnan(counterclockwise)) return 0;
  // av_display_rotation_get gives counterclockwise degrees, hence the negation: -90 becomes 1
  // clockwise turn, and 180 becomes -2.
  return static_cast<int>(std::lround(-counterclockwise / 90.0));
}

void seekIntoVideo(AVFormatContext* format, const AVStream* stream, int index) {
  // Attached pictures, such as an audio file's cover, and files without a known positive duration
  // are read from the start.
  if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0 || format->duration == AV_NOPTS_VALUE ||
      format->duration <= 0) {
    return;
  }
  // A tenth of the duration, capped at ten seconds, in AV_TIME_BASE units: a 30-second video
  // targets 3 s, a five-minute one 10 s.
  const std::int64_t target = std::min<std::int64_t>(format->duration / 10, 10 * AV_TIME_BASE);
  if (target <= 0) return;
  const std::int64_t timestamp = av_rescale_q(target, AV_TIME_BASE_Q, stream->time_base);
  // Lands on the keyframe at or before the target, so decoding can start there; the result is not
  // checked and reading goes on either way.
  av_seek_frame(format, index, timestamp, AVSEEK_FLAG_BACKWARD);
}

// The first frame the decoder gives for the stream's packets.
bool readFrame(AVFormatContext* format, AVCodecContext* codec, int index, AVFrame* frame) {
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  if (!packet) return false;
  // The packet cap stops a stream that never yields a frame from keeping the loop going.
  for (int read = 0; read < maximumPackets; ++read) {
    const int status = av_read_frame(format, packet.get());
    if (status < 0) {
      // A read error, an interrupt from the limits or the end of the file all lead here; flushing
      // lets a decoder that buffers frames give one up.
      avcodec_send_packet(codec, nullptr);  // the end: let the decoder give what it holds
      return avcodec_receive_frame(codec, frame) == 0;
    }
    const bool ours = packet->stream_index == index;
    const int sent = ours ? avcodec_send_packet(codec, packet.get()) : 0;
    av_packet_unref(packet.get());
    // Packets of other streams are dropped unsent; a packet this decoder rejects with anything but
    // EAGAIN is passed over for the next.
    if (ours && sent < 0 && sent != AVERROR(EAGAIN)) continue;
    // A decoder may need several packets before its first frame; until then receiving fails and
    // the loop reads on.
    if (ours && avcodec_receive_frame(codec, frame) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<PixelBuffer> decodeVideoFrame(const std::string& path, PixelSize fitWithin, const DecodingLimits& limits) {
  if (!isRegularFile(path) || fitWithin.width <= 0 || fitWithin.height <= 0) return std::nullopt;
  routeFfmpegLogToDebugLog();
  limitFfmpegAllocations();

  AVFormatContext* rawFormat = avformat_alloc_context();
  if (rawFormat == nullptr) return std::nullopt;
  // The callback only reads the limits, so the const is cast away just to fit FFmpeg's void
  // pointer.
  rawFormat->interrupt_callback = {&interruptWhenExpired, const_cast<DecodingLimits*>(&limits)};
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", demuxers, 0);
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // Probing reads at most 5,000,000 bytes, and the stream analysis below stops after five seconds
  // of media.
  av_dict_set(&options, "probesize", "5000000", 0);
  const std::string url = "file:" + path;  // never read as another protocol's address
  const int opened = avformat_open_input(&rawFormat, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return std::nullopt;  // the context is freed on failure
  std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
  format->max_analyze_duration = 5 * AV_TIME_BASE;
  if (avformat_find_stream_info(format.get(), nullptr) < 0) return std::nullopt;

  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (index < 0 || decoder == nullptr) return std::nullopt;
  AVStream* stream = format->streams[index];
  const AVCodecParameters* parameters = stream->codecpar;
  // Stated dimensions are checked before a decoder is opened; the product is taken in 64 bits so
  // sizes like 65536×65536 cannot overflow int.
  if (parameters->width <= 0 || parameters->height <= 0 ||
      static_cast<std::int64_t>(parameters->width) * parameters->height > limits.maximumPixels) {
    return std::nullopt;
  }
  std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0) return std::nullopt;
  // Several thumbnails are made at once: one thread each, and no frame delay from frame threads.
  codec->thread_count = 1;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return std::nullopt;

  seekIntoVideo(format.get(), stream, index);
  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
  // An expired limit ends the call even when a frame was read.
  if (!frame || !readFrame(format.get(), codec.get(), index, frame.get()) || limits.expired()) return std::nullopt;
  // Checked again because the decoded frame's size can differ from what the stream stated.
  if (frame->width <= 0 || frame->height <= 0 ||
      static_cast<std::int64_t>(frame->width) * frame->height > limits.maximumPixels) {
    return std::nullopt;
  }

  // Non-square pixels are shown at their display width.
  const AVRational aspect = av_guess_sample_aspect_ratio(format.get(), stream, frame.get());
  int shownWidth = frame->width;
  if (aspect.num > 0 && aspect.den > 0) {
    // For example 720 wide at sample aspect 32:27 shows 853 wide; the floor of 1 keeps a tiny
    // ratio from giving zero width.
    shownWidth = std::max(1, static_cast<int>(std::lround(static_cast<double>(frame->width) * aspect.num / aspect.den)));
  }
  const int turns = quarterTurnsOf(stream);
  PixelSize bounds = fitWithin;
  // The picture is scaled before it is turned, so an odd count of turns (1 or -1) swaps the
  // bounds: fitting 200×100 with one turn scales into 100×200, which the turn makes at most
  // 200×100.
  if (turns % 2 != 0) std::swap(bounds.width, bounds.height);
  const PixelSize size = fittedPixelSize({shownWidth, frame->height}, bounds);
  // The frame's stored width goes in as the source and the shown width only through size, so
  // conversion stretches non-square pixels.
  auto pixels = convertedPixels(frame->data, frame->linesize, frame->width, frame->height, frame->format, size);
  if (!pixels) return std::nullopt;
  return rotatedClockwise(*pixels, turns);
}

}  // namespace pellora::platform
