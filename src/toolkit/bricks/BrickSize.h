#pragma once
// The control size bricks are added at; `inherited` takes the enclosing factory's.
namespace pellora {

enum class BrickSize { standard = 0, mini = 1, small = 2, inherited = 3 };

}  // namespace pellora
