/*
 * Runs ExtractOutputParser::parse over answers shaped like the script's output and compares every
 * reported group, key and value, in order, with an expected list. answer() writes each pair as a
 * "{extracted-key}:" key line followed by value lines and ends with the end marker as a key line.
 * Three parameterized suites share one test body: line and key handling, track and disc numbering,
 * and the computed city keys.
 */
#include "readers/ExtractOutputParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/ExtractExchange.h"

using namespace pellora;

namespace {
// The defaulted == lets EXPECT_EQ compare whole vectors; operator<< prints failures as
// group:key="value".
struct Stored {
  std::string group, key, value;
  bool operator==(const Stored&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Stored& stored) {
  return out << stored.group << ":" << stored.key << "=\"" << stored.value << "\"";
}

std::vector<Stored> parse(std::string_view answer) {
  std::vector<Stored> stored;
  ExtractOutputParser::parse(answer, [&](std::string_view group, std::string_view key, std::string_view value) {
    // The views are copied into strings, so the stored results do not depend on how long the
    // parser's views remain valid.
    stored.push_back({std::string(group), std::string(key), std::string(value)});
  });
  return stored;
}

// An answer as the script sends it: pairs of key and value lines, then the marker as a key line.
std::string answer(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string text;
  for (const auto& [key, value] : pairs) text += "{extracted-key}:" + key + "\n" + value + "\n";
  // The marker line gets no trailing line feed.
  return text + "{extracted-key}:" + std::string(ExtractExchange::endMarker);
}

// Keys without a group prefix are reported under this group name.
const std::string generic = "exifToolGeneric";

struct Case {
  const char* name;
  std::string answer;
  std::vector<Stored> expected;
};

// Failure messages and test names show the case name instead of the whole answer text.
void PrintTo(const Case& parserCase, std::ostream* out) { *out << parserCase.name; }

class ParserCases : public testing::TestWithParam<Case> {};

TEST_P(ParserCases, StoresExpectedValues) { EXPECT_EQ(parse(GetParam().answer), GetParam().expected); }

const std::string marker = "{extracted-key}:" + std::string(ExtractExchange::endMarker);

// A key with no value line, or a blank value, stores nothing. Leading empty value lines are
// dropped and inner ones kept. "\r" and "\n" each end a line, so "one\r\ntwo\r\n" gives the lines
// one, "", two, "" and the value "one\n\ntwo\n". A last pair with no following key line is
// dropped, and lines before the first key go under an empty key. After leading colons, a key part
// with one colon splits into group and key, and one with more colons gives an empty key.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParserCases,
    testing::Values(
        Case{"GroupsAndMarker", answer({{"XMP:City", "Paris"}, {"FileSize", "12 kB"}}),
             {{"XMP", "City", "Paris"}, {generic, "FileSize", "12 kB"}}},
        Case{"KeyWithoutValueStoresNothing", "{extracted-key}:A\n{extracted-key}:B\nb\n" + marker, {{generic, "B", "b"}}},
        Case{"MultiLineValueKeepsInnerEmptyLine", answer({{"Copyright", "line one\n\nline two"}}),
             {{generic, "Copyright", "line one\n\nline two"}}},
        Case{"LeadingEmptyLinesDropped", answer({{"A", "\n\nabc"}}), {{generic, "A", "abc"}}},
        Case{"EmptyValueStoresNothing", answer({{"A", ""}, {"B", "  "}}), {}},
        Case{"ValueLinesTrimmed", answer({{"A", "  padded\t"}, {"B", "\xC2\xA0wide\xE3\x80\x80"}}),
             {{generic, "A", "padded"}, {generic, "B", "wide"}}},
        Case{"CarriageReturnLineFeedEnclosesEmptyLine", "{extracted-key}:A\r\none\r\ntwo\r\n" + marker,
             {{generic, "A", "one\n\ntwo\n"}}},
        Case{"UnicodeLineBreaksCutLines", "{extracted-key}:A\none\xE2\x80\xA8{extracted-key}:B\ntwo\xC2\x85" + marker,
             {{generic, "A", "one"}, {generic, "B", "two"}}},
        Case{"LastPairWithoutKeyLineIsDropped", "{extracted-key}:A\na\n{extracted-key}:B\nb\n", {{generic, "A", "a"}}},
        Case{"ValuesBeforeFirstKeyGoUnderEmptyKey", "stray\n{extracted-key}:A\na\n" + marker,
             {{generic, "", "stray"}, {generic, "A", "a"}}},
        Case{"KeyPartsSplitAtColons",
             answer({{"::Composite:SubSecDateTimeOriginal", "x"}, {"a:b:c", "y"}, {"::", "z"}, {"::Tag", "t"}}),
             {{"Composite", "SubSecDateTimeOriginal", "x"}, {generic, "", "y"}, {generic, "", "z"}, {generic, "Tag", "t"}}},
        Case{"KeyIsNotTrimmed", answer({{" City", "x"}}), {{generic, " City", "x"}}},
        Case{"EmptyAnswer", "", {}},
        Case{"MarkerAlone", marker, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// "4/10" splits into track 4 and numTrack 10, and "2 of 3" into cd 2 and numCds 3. Numbers are
// rewritten without plus signs or leading zeros. Spaces around the slash or an out-of-range number
// store nothing. When only the second part is numeric, only the total is kept. Keys must match in
// exact case: "track" is stored unchanged, and "OF" in "1 OF 2" splits nothing.
INSTANTIATE_TEST_SUITE_P(
    Numbering, ParserCases,
    testing::Values(
        Case{"TrackSlash", answer({{"Track", "4/10"}}), {{generic, "track", "4"}, {generic, "numTrack", "10"}}},
        Case{"PartOfSetOf", answer({{"PartOfSet", "2 of 3"}}), {{generic, "cd", "2"}, {generic, "numCds", "3"}}},
        Case{"TrackNumberZero", answer({{"TrackNumber", "0"}}), {{generic, "track", "0"}}},
        Case{"LeadingZerosAndPlus", answer({{"DiskNumber", "07"}, {"Track", "+3/-0"}}),
             {{generic, "cd", "7"}, {generic, "track", "3"}, {generic, "numTrack", "0"}}},
        Case{"SpacesAroundSlash", answer({{"Track", "3 / 12"}}), {}},
        Case{"OnlySecondIsNumber", answer({{"Track", "A of 12"}}), {{generic, "numTrack", "12"}}},
        Case{"GroupKept", answer({{"ID3:Track", "5"}}), {{"ID3", "track", "5"}}},
        Case{"OutOfRange", answer({{"Track", "99999999999999999999/+-2"}}), {}},
        Case{"ExactCaseOnly", answer({{"track", "1/2"}, {"PartOfSet", "1 OF 2"}}), {{generic, "track", "1/2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The computed keys follow all the pairs and carry the group of the city key. With code PPLX and a
// subregion, computedCity is the subregion minus its last word, and the city becomes
// computedSublocation: "Kings County" gives "Kings". With PPL, or with no subregion, computedCity
// is the city itself, and the last city seen wins. No city means no computed keys.
INSTANTIATE_TEST_SUITE_P(
    ComputedCity, ParserCases,
    testing::Values(
        Case{"SectionOfPopulatedPlace",
             answer({{"GeolocationCity", "Brooklyn"}, {"GeolocationSubregion", "Kings County"},
                     {"GeolocationFeatureCode", "PPLX"}}),
             {{generic, "GeolocationCity", "Brooklyn"}, {generic, "GeolocationSubregion", "Kings County"},
              {generic, "GeolocationFeatureCode", "PPLX"}, {generic, "computedCity", "Kings"},
              {generic, "computedSublocation", "Brooklyn"}}},
        Case{"PopulatedPlace",
             answer({{"GeolocationCity", "Brooklyn"}, {"GeolocationSubregion", "Kings County"},
                     {"GeolocationFeatureCode", "PPL"}}),
             {{generic, "GeolocationCity", "Brooklyn"}, {generic, "GeolocationSubregion", "Kings County"},
              {generic, "GeolocationFeatureCode", "PPL"}, {generic, "computedCity", "Brooklyn"}}},
        Case{"SuffixRemovedOnceFirstMatchOnly",
             answer({{"ExifTool:GeolocationCity", "Soho"}, {"GeolocationSubregion", "Parish Borough Parish"},
                     {"GeolocationFeatureCode", "PPLX"}}),
             {{"ExifTool", "GeolocationCity", "Soho"}, {generic, "GeolocationSubregion", "Parish Borough Parish"},
              {generic, "GeolocationFeatureCode", "PPLX"}, {"ExifTool", "computedCity", "Parish Borough"},
              {"ExifTool", "computedSublocation", "Soho"}}},
        Case{"SectionWithoutSubregionGivesCity",
             answer({{"GeolocationCity", "Brooklyn"}, {"GeolocationFeatureCode", "PPLX"}}),
             {{generic, "GeolocationCity", "Brooklyn"}, {generic, "GeolocationFeatureCode", "PPLX"},
              {generic, "computedCity", "Brooklyn"}}},
        Case{"NoCityNoComputedKeys", answer({{"GeolocationSubregion", "Kings County"}}),
             {{generic, "GeolocationSubregion", "Kings County"}}},
        Case{"LaterCityReplacesEarlier",
             answer({{"GeolocationCity", "First"}, {"GeolocationCity", "Second"}}),
             {{generic, "GeolocationCity", "First"}, {generic, "GeolocationCity", "Second"},
              {generic, "computedCity", "Second"}}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
