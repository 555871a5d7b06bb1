#pragma once
// Test views: a leaf with an intrinsic size, and printing of geometry in failures.
#include <ostream>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace pellora::platform {
inline void PrintTo(const Rect& rect, std::ostream* out) { *out << toString(rect); }
inline void PrintTo(const Size& size, std::ostream* out) { *out << toString(size); }
inline void PrintTo(const Point& point, std::ostream* out) { *out << toString(point); }
}  // namespace pellora::platform

namespace pellora::testing {

class SizedView : public platform::View {
 public:
  explicit SizedView(platform::Size size) : size_(size) { setTranslatesAutoresizingMaskIntoConstraints(false); }
  platform::Size intrinsicContentSize() const override { return size_; }

 private:
  platform::Size size_;
};

}  // namespace pellora::testing
