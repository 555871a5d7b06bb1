#pragma once
// The stage that an engine operation reports, and the engine when nothing runs.
#include <cstdint>

namespace pellora {

enum class OutputOperationTypeEnum : std::int64_t { scanning = 0, resorting = 1, computingOutput = 2, ready = 3 };

}  // namespace pellora
