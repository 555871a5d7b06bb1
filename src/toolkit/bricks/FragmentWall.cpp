/*
 * The base install does nothing; subclasses may override it.
 */
#include "toolkit/bricks/FragmentWall.h"

namespace pellora {

void FragmentWall::install(FragmentStackView&) {}

}  // namespace pellora
