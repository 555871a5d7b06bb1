#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

namespace {
thread_local DrawingContext* currentContext = nullptr;
}  // namespace

DrawingContext* DrawingContext::current() { return currentContext; }

DrawingContext::Scope::Scope(DrawingContext& context) : previous_(currentContext) { currentContext = &context; }

DrawingContext::Scope::~Scope() { currentContext = previous_; }

}  // namespace pellora::platform
