#pragma once
// When a deferred piece of build code runs: at once while building, when the assembly is
// activated (prepare), never (activate: nothing enters that phase), or when it is finalized.
namespace pellora {

enum class CodeExecutionPhase { buildAndLayout = 0, prepare = 1, activate = 2, finalize = 3 };

}  // namespace pellora
