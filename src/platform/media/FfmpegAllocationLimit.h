#pragma once
// FFmpeg allocates what a file's headers claim (a tag frame's stated size, say) before it reads the
// bytes: no single block of it may exceed a bound, so that a small damaged file never costs
// gigabytes, nor the time to map and free them.
namespace pellora::platform {

// Once, before FFmpeg's first use; any thread. It holds for the whole process.
void limitFfmpegAllocations();

}  // namespace pellora::platform
