/*
 * A QueueEngine of width one runs everything, so blocks never overlap and start in the order
 * given.
 */
#include "platform/core/SerialQueue.h"

namespace pellora::platform {

SerialQueue::SerialQueue(std::string label) : engine_(std::move(label), 1) {}

void SerialQueue::async(std::function<void()> block) { engine_.async(std::move(block)); }

}  // namespace pellora::platform
