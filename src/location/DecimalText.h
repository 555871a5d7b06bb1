#pragma once
// The shortest decimal text that reads back as the same double, always with a fraction digit
// ("48.0", "48.8738") and in exponent form for tiny or huge magnitudes ("1e-05"). Pins and
// signed coordinate texts are shown in this form.
#include <string>

namespace pellora {

std::string shortestDecimalText(double value);

}  // namespace pellora
