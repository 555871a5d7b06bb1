/*
 * Offers save, translate, paint and restore wrappers, and a per-thread current context that Scope
 * sets for its lifetime. Nested scopes restore the outer context.
 */
#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
thread_local DrawingContext* currentContext = nullptr;
}  // namespace

// Without a cache: paints every time.
void DrawingContext::drawCached(const std::string&, const Rect& rect, FunctionRef<void(DrawingContext&)> paint) {
  // Save and restore keep the translation to the rectangle's origin from leaking into later
  // drawing.
  saveState();
  translate(rect.minX(), rect.minY());
  paint(*this);
  restoreState();
}

void DrawingContext::drawTranslated(double dx, double dy, FunctionRef<void()> paint) {
  saveState();
  translate(dx, dy);
  paint();
  restoreState();
}

DrawingContext* DrawingContext::current() { return currentContext; }

// Remembers the outer context so that the destructor puts it back, letting scopes nest.
DrawingContext::Scope::Scope(DrawingContext& context) : previous_(currentContext) { currentContext = &context; }

DrawingContext::Scope::~Scope() { currentContext = previous_; }

}  // namespace pellora::platform
