/*
 * Passes every block to a QueueEngine, flagged as a barrier only by asyncBarrier; a width of zero
 * or less becomes the default.
 */
#include "platform/core/ConcurrentQueue.h"

#include <algorithm>
#include <thread>

namespace pellora::platform {
namespace {
// hardware_concurrency may report 0; the floor keeps two.
int defaultWidth() { return std::max(2, static_cast<int>(std::thread::hardware_concurrency())); }
}  // namespace

ConcurrentQueue::ConcurrentQueue(std::string label, int width)
    : engine_(std::move(label), width > 0 ? width : defaultWidth()) {}

void ConcurrentQueue::async(std::function<void()> block) { engine_.async(std::move(block), false); }

void ConcurrentQueue::asyncBarrier(std::function<void()> block) { engine_.async(std::move(block), true); }

}  // namespace pellora::platform
