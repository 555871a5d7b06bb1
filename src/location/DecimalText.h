#pragma once
// The shortest decimal text that reads back as the same double, always with a fraction digit
// ("48.0", "48.8738") and in exponent form for tiny or huge magnitudes ("1e-05"). Signed
// coordinate texts are shown in this form.
#include <string>
#include <string_view>

namespace pellora {

std::string shortestDecimalText(double value);

// The same, never in exponent form: 0.0000926 is "0.0000926", never "9.26e-05".
std::string shortestPlainDecimalText(double value);

// A number's text as ExifTool writes it, shown as a plain decimal: "1e-05" is "0.00001" and
// "-1e-07" is "-0.0000001". Any other text, a number already plain or no number, is kept as it is.
std::string plainDecimalText(std::string_view text);

// A key's stored text as the views show it: a latitude or longitude (and their XMP copies) with a
// sign and six decimals, as the editors show it; the altitude as a plain decimal; every other value
// as it is.
std::string shownMetadataText(std::string_view key, std::string_view text);

}  // namespace pellora

namespace pellora {

// A pinned coordinate's text: "+" for 0 and above, else "-", then the magnitude with six fraction
// digits and a "." whatever the locale ("+48.858370", "-0.500000").
std::string signedSixDecimals(double value);

}  // namespace pellora
