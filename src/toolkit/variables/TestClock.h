#pragma once
// A settable time for tests of clock users; the Clock itself does not consult it.

namespace pellora {

struct TestClock {
  double currentTimeIntervalSinceReferenceDate = 0;
};

}  // namespace pellora
