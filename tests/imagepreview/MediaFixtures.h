#pragma once
// Media files for thumbnail tests, made by ImageMagick, exiv2, heif-enc and ffmpeg once per build
// tree (the first test process makes them under a lock, the others wait and share them): one picture of each still format (640 × 480, or 480 × 640 seen
// upright for the EXIF-rotated JPEG), a HEIC, short videos in eight containers (64 × 48, one
// with a display rotation of a quarter turn), a DV clip, and damaged or hostile files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Process.h"

namespace pellora::testing {

class MediaFixtures {
 public:
  static const MediaFixtures& shared() {
    static const MediaFixtures fixtures;
    return fixtures;
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  const std::filesystem::path& folder() const { return folder_; }

  static bool run(const std::string& executable, const std::vector<std::string>& arguments) {
    platform::Process::Options options;
    options.executable = executable;
    options.arguments = arguments;
    options.output = platform::Process::Output::discard;
    auto process = platform::Process::launch(options);
    return process && process->waitUntilExit() == 0;
  }

  static void truncate(const std::string& from, const std::string& to, double fraction) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(to, std::ios::binary) << bytes.substr(0, static_cast<size_t>(bytes.size() * fraction));
  }

 private:
  MediaFixtures() : folder_(PELLORA_THUMBNAIL_FIXTURES) {
    std::filesystem::create_directories(folder_.parent_path());
    const int lock = ::open((folder_.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ::flock(lock, LOCK_EX);
    const auto complete = folder_ / "complete";
    if (!std::filesystem::exists(complete)) {
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      // Marked complete only when every tool did its part, so that a failed run is made again.
      if (makeAll()) std::ofstream(complete) << "made\n";
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }

  bool makeAll() {
    // Left red, right blue, so that a turn shows where the colours went.
    const std::string source = path("source.png");
    make("convert", {"-size", "320x480", "xc:red", "-size", "320x480", "xc:blue", "+append", "PNG24:" + source});
    for (const char* extension : {"jpg", "gif", "bmp", "tiff", "webp"}) {
      make("convert", {source, path(std::string("picture.") + extension)});
    }
    std::filesystem::copy_file(source, path("picture.png"));
    std::filesystem::copy_file(path("picture.jpg"), path("rotated.jpg"));
    make("exiv2", {"-M", "set Exif.Image.Orientation Short 6", path("rotated.jpg")});
    make("heif-enc", {"-q", "50", "-o", path("picture.heic"), source});

    const std::string video = path("video.mp4");
    make("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "1", "-pix_fmt", "yuv420p",
                    "-y", video});
    for (const char* extension : {"mov", "m4v", "mkv", "webm", "avi", "wmv", "flv"}) {
      make("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5", "-t", "1", "-y",
                      path(std::string("video.") + extension)});
    }
    // The red and blue picture as a video whose stream is shown turned by a quarter.
    make("ffmpeg", {"-v", "error", "-loop", "1", "-i", source, "-t", "1", "-r", "5", "-vf", "scale=64:48", "-pix_fmt",
                    "yuv420p", "-y", path("upright.mp4")});
    make("ffmpeg", {"-v", "error", "-i", path("upright.mp4"), "-c", "copy", "-metadata:s:v:0", "rotate=90", "-y",
                    path("rotated.mp4")});

    // DV takes only its broadcast sizes.
    make("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=720x576:rate=25", "-t", "0.04", "-pix_fmt",
                    "yuv420p", "-c:v", "dvvideo", "-y", path("video.dv")});

    truncate(path("picture.png"), path("truncated.png"), 0.5);
    truncate(path("picture.heic"), path("truncated.heic"), 0.5);
    truncate(video, path("truncated.mp4"), 0.3);
    writeDecompressionBomb(path("bomb.png"), 30000, 30000);
    make("convert", {"-size", "16x16", "xc:orange", "-sampling-factor", "1x1", "-interlace", "JPEG",
                     path("progressive-bomb.jpg")});
    claimSize(path("progressive-bomb.jpg"), 15800, 15800);
    std::ofstream(path("notes.txt")) << "not a picture\n";
    return made_;
  }

  void make(const std::string& tool, const std::vector<std::string>& arguments) {
    if (run(tool, arguments)) return;
    made_ = false;
    ADD_FAILURE() << tool << " could not make a fixture";
  }

  // The JPEG's frame header made to claim width × height pixels (its scans stay those of the
  // small picture).
  void claimSize(const std::string& file, std::uint16_t width, std::uint16_t height) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const auto frame = bytes.find("\xFF\xC2");
    if (frame == std::string::npos || frame + 9 > bytes.size()) {
      made_ = false;
      ADD_FAILURE() << file << " has no progressive frame header";
      return;
    }
    const char size[4] = {char(height >> 8), char(height), char(width >> 8), char(width)};
    stream.clear();
    stream.seekp(static_cast<std::streamoff>(frame + 5));
    stream.write(size, 4);
  }

  // A valid one-bit grey PNG of width × height blank pixels: a few kilobytes that claim gigabytes.
  static void writeDecompressionBomb(const std::string& file, std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> row(1 + (width + 7) / 8, 0);
    std::vector<unsigned char> compressed;
    z_stream stream{};
    deflateInit(&stream, 9);
    std::vector<unsigned char> buffer(1 << 16);
    for (std::uint32_t y = 0; y <= height; ++y) {
      const bool last = y == height;
      stream.next_in = last ? nullptr : row.data();
      stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
      do {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
      } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    std::ofstream out(file, std::ios::binary);
    const auto chunk = [&out](const char* type, const std::vector<unsigned char>& data) {
      const auto big = [](std::uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
      };
      out << big(static_cast<std::uint32_t>(data.size()));
      std::string body(type);
      body.append(data.begin(), data.end());
      out << body << big(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                          static_cast<uInt>(body.size()))));
    };
    out << std::string("\x89PNG\r\n\x1a\n", 8);
    std::vector<unsigned char> header = {
        static_cast<unsigned char>(width >> 24),  static_cast<unsigned char>(width >> 16),
        static_cast<unsigned char>(width >> 8),   static_cast<unsigned char>(width),
        static_cast<unsigned char>(height >> 24), static_cast<unsigned char>(height >> 16),
        static_cast<unsigned char>(height >> 8),  static_cast<unsigned char>(height),
        1, 0, 0, 0, 0};  // one bit a pixel, grey, deflate, no filter, no interlace
    chunk("IHDR", header);
    chunk("IDAT", compressed);
    chunk("IEND", {});
  }

  std::filesystem::path folder_;
  bool made_ = true;
};

}  // namespace pellora::testing
