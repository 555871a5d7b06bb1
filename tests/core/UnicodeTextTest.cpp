#include "platform/core/UnicodeText.h"

#include <gtest/gtest.h>

using namespace pellora::platform;

TEST(UnicodeText, GraphemeClusters) {
  // e + combining acute, a flag of two regional indicators, a family joined by ZWJ, CR LF.
  const std::string text = "e\u0301\U0001F1EB\U0001F1F7\U0001F468\u200D\U0001F469\u200D\U0001F467\r\nx";
  EXPECT_EQ(graphemeClusters(text),
            (std::vector<std::string>{"e\u0301", "\U0001F1EB\U0001F1F7", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                      "\r\n", "x"}));
  EXPECT_EQ(graphemeCount("/a/b.jpg"), 8u);
  EXPECT_EQ(graphemeCount(""), 0u);
  EXPECT_EQ(graphemeCount("a\xFF" "b"), 3u);  // an invalid byte is one character
  EXPECT_EQ(graphemeCount(text), 5u);
  EXPECT_EQ(graphemeCount("a\r\n\r\rb\n\t"), 7u);  // ASCII: only a CR with its LF makes one
}

TEST(UnicodeText, NumericTypes) {
  struct Case {
    char32_t scalar;
    NumericType type;
  };
  const Case cases[] = {{U'7', NumericType::decimal},      {U'\u0663', NumericType::decimal},  // Arabic-Indic 3
                        {U'\u00B2', NumericType::digit},   {U'\u00BD', NumericType::numeric},  // superscript 2, one half
                        {U'\u2163', NumericType::numeric}, {U'.', NumericType::none},          // Roman numeral four
                        {U'-', NumericType::none},         {U' ', NumericType::none},
                        {U'a', NumericType::none}};
  for (const auto& c : cases) EXPECT_EQ(numericType(c.scalar), c.type) << static_cast<uint32_t>(c.scalar);
  EXPECT_EQ(firstScalar("\u00BDx"), U'\u00BD');
  EXPECT_EQ(firstScalar(""), 0u);
  EXPECT_EQ(firstScalar("\xFF"), U'\uFFFD');
}

TEST(UnicodeText, NormalizationValidityAndCaseInsensitiveComparison) {
  EXPECT_EQ(normalizedNFC("e\u0301te\u0301"), "\u00E9t\u00E9");
  EXPECT_TRUE(isValidUtf8("été"));
  EXPECT_FALSE(isValidUtf8("\xC3("));
  EXPECT_EQ(compareCaseInsensitive("IMG_1.JPG", "img_1.jpg"), 0);
  EXPECT_EQ(compareCaseInsensitive("\u00C9t\u00E9", "e\u0301TE\u0301"), 0);  // composed or not, any case
  EXPECT_LT(compareCaseInsensitive("apple", "Banana"), 0);
  EXPECT_GT(compareCaseInsensitive("b", "A"), 0);
  EXPECT_EQ(compareCaseInsensitive("Stra\u00DFe", "STRASSE"), 0);  // full case folding
}

// Sorting by keys must give exactly the comparison's order, also for texts where case folding,
// decomposition or UTF-16 code-unit order (a character above U+FFFF against U+E000 to U+FFFF) matter.
TEST(UnicodeText, CaseInsensitiveSortKeysOrderAsTheComparison) {
  const std::vector<std::string> pieces = {"A",      "a",      "z",      "_",      "1",      " ",
                                           "\u00E9", "e\u0301", "\u00C9", "\u00DF", "SS",     "\uFB00",
                                           "\u0130", "\u0131", "\u03A3", "\u03C2", "\u212B", "\u212A",
                                           "\uFF21", "\uE000", "\uFFFD", "\U0001F600", "\U00010400"};
  std::vector<std::string> texts = {""};
  for (const auto& a : pieces) {
    texts.push_back(a);
    for (const auto& b : pieces) texts.push_back(a + b);
  }
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  for (const auto& a : texts) {
    const std::string keyA = caseInsensitiveSortKey(a);
    for (const auto& b : texts) {
      ASSERT_EQ(sign(keyA.compare(caseInsensitiveSortKey(b))), compareCaseInsensitive(a, b)) << a << " | " << b;
    }
  }
  EXPECT_EQ(caseInsensitiveSortKey("IMG_0001.JPG"), "img_0001.jpg");
}

TEST(UnicodeText, FoldsForSearch) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Zürich", "zurich"},
      {"Zu\u0308rich", "zurich"},  // decomposed
      {"  Saint-Étienne, FRANCE ", "saint etienne france"},
      {"São Paulo", "sao paulo"},
      {"Straße", "strasse"},
      {"İstanbul", "istanbul"},
      {"Москва", "москва"},
      {"Ελλάδα", "ελλαδα"},
      {"दिल्ली", "दिलली"},  // Devanagari keeps its spacing vowel signs, drops the virama as an accent
      {"N'Djamena", "n djamena"},
      {" ,.- ", ""},
      {"", ""},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(foldedForSearch(text), folded) << text;
}
