#pragma once
// The shortest decimal text that reads back as the same double, always with a fraction digit
// ("48.0", "48.8738") and in exponent form for tiny or huge magnitudes ("1e-05"). Signed
// coordinate texts are shown in this form.
#include <string>

namespace pellora {

std::string shortestDecimalText(double value);

// The same, never in exponent form: 0.0000926 is "0.0000926", never "9.26e-05". A pin's
// coordinate is shown in this form.
std::string shortestPlainDecimalText(double value);

}  // namespace pellora

namespace pellora {

// A pinned coordinate's text: "+" for 0 and above, else "-", then the magnitude with six fraction
// digits and a "." whatever the locale ("+48.858370", "-0.500000").
std::string signedSixDecimals(double value);

}  // namespace pellora
