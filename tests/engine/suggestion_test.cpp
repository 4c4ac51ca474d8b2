#include "engine/content/suggestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Suggestion, NamesTheLikelyTypoAndNothingElse) {
  const std::vector<std::string> fields = {"speed", "spreadAngle", "RotationFactor", "count", "mount", "Target", "target"};
  struct Case {
    const char* word;
    const char* expected;
  };
  const Case cases[] = {
      {"sped", "speed"},                      // a letter left out
      {"spede", "speed"},                     // two letters swapped
      {"rotationfactor", "RotationFactor"},   // case alone costs half an edit
      {"RotationFactr", "RotationFactor"},
      {"cnt", "count"},                       // two edits from three letters on
      {"bount", "count"},                     // the first of equally close names
      {"Target", "target"},                   // itself is never suggested
      {"zz", ""},                             // nothing close
      {"spreadAngleOfTheConeInDegrees", ""},  // too many edits for its length
  };
  for (const Case& c : cases) EXPECT_EQ(ClosestName(c.word, fields), c.expected) << c.word;

  // Names far longer than any declared one get no hint, however close, and cost nothing to check.
  const std::string huge(7'000'000, 'q');
  EXPECT_EQ(ClosestName(huge, {huge + "x", "speed"}), "");
  EXPECT_EQ(ClosestName("speed", {std::string(200, 's'), "sped"}), "sped");
  EXPECT_EQ(DidYouMean("sped", fields), " (did you mean \"speed\"?)");
  EXPECT_EQ(DidYouMean("zz", fields), "");
}

// The whole table, every cell: what the banded, early-stopping distance must agree with.
size_t FullDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = 2 * i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = 2 * j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = a[i - 1] == b[j - 1];
      const bool caseOnly = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      d[i][j] = std::min({d[i - 1][j] + 2, d[i][j - 1] + 2, d[i - 1][j - 1] + (same ? 0 : caseOnly ? 1 : 2)});
    }
  }
  return d[a.size()][b.size()];
}

TEST(Suggestion, AgreesWithTheFullEditDistanceTable) {
  std::mt19937 random(2024);
  auto word = [&](size_t length) {
    std::string w;
    for (size_t i = 0; i < length; ++i) w += "abAB"[random() % 4];
    return w;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string typed = word(random() % 9);
    std::vector<std::string> names;
    for (int n = 0; n < 4; ++n) names.push_back(word(random() % 9));
    const size_t allowed = 2 * (typed.size() < 3 ? 1 : std::clamp<size_t>(typed.size() / 3, 2, 3));
    std::string expected;
    size_t best = allowed + 1;
    for (const std::string& name : names) {
      if (name == typed) continue;
      if (size_t d = FullDistance(typed, name); d < best) {
        best = d;
        expected = name;
      }
    }
    ASSERT_EQ(ClosestName(typed, names), expected) << "\"" << typed << "\" among " << names[0] << " " << names[1] << " "
                                                   << names[2] << " " << names[3];
  }
}

}  // namespace
}  // namespace engine
