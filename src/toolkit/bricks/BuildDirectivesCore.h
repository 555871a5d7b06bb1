#pragma once
// The build pipeline: turns a list of directives into views, depth first. Each view is put into
// its parent (a clip view into its scroll view, a document into its clip view), its binding is
// recorded, its tags registered and its decorators applied (the code blocks of later phases are
// collected). Top-level views are left for the caller to place.
#include <memory>

#include "toolkit/bricks/Assembly.h"
#include "toolkit/bricks/BuildDirective.h"

namespace pellora {

std::shared_ptr<Assembly> build(const BuildDirectiveList& directives);

}  // namespace pellora
