/*
 * Holds the engine's JSON reader to the JSON library's reading of the same text. Two overloads of
 * Spell turn either reader's value into one string, and a shared helper parses a text both ways
 * and compares the strings, so a difference in kind, number, member order or nesting shows up as a
 * plain text difference. The tests feed that helper the content files and a list of awkward texts,
 * then check that malformed texts are refused by both readers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"

namespace {

using engine::ContentError;
using engine::JsonView;
using engine::ParseJson;

// What a reader of content can see of a value, spelt out exactly (numbers to the last bit).
std::string Spell(JsonView v) {
  char number[64];
  if (v.isNull()) return "null";
  if (v.isBool()) return v.asBool() ? "true" : "false";
  if (v.isNumber()) {
    int64_t whole = 0;
    const bool fits = v.asInt64(whole);
    // The %a form is hexadecimal and loses no bits, so -0.0 and 0.0 stay apart; 7 comes out as
    // i0x1.cp+2/7. A number that asInt64 refuses gets 0 after the slash, as in the other overload.
    std::snprintf(number, sizeof number, "%s%a/%lld", v.isInteger() ? "i" : "f", v.asDouble(), fits ? static_cast<long long>(whole) : 0LL);
    return number;
  }
  if (v.isString()) return "\"" + v.asString() + "\"";
  std::string out = v.isArray() ? "[" : "{";
  if (v.isArray()) {
    for (size_t i = 0; i < v.size(); ++i) out += Spell(v[i]) + ",";
  } else {
    for (const auto& [key, value] : v.Members()) out += key + ":" + Spell(value) + ",";
  }
  return out + (v.isArray() ? "]" : "}");
}

// The same, of the JSON library's own reading of the text.
std::string Spell(const nlohmann::ordered_json& j) {
  char number[64];
  if (j.is_null()) return "null";
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  if (j.is_number()) {
    long long whole = 0;
    bool fits = j.is_number_integer() && !j.is_number_unsigned();
    if (fits) whole = j.get<int64_t>();
    // The library stores a non-negative integer as unsigned, so 7 arrives here, while
    // 18446744073709551615 lies above INT64_MAX and leaves fits false.
    if (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) {
      fits = true;
      whole = static_cast<long long>(j.get<uint64_t>());
    }
    std::snprintf(number, sizeof number, "%s%a/%lld", j.is_number_integer() ? "i" : "f", j.get<double>(), fits ? whole : 0LL);
    return number;
  }
  if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
  std::string out = j.is_array() ? "[" : "{";
  // key() may be called only on an object's iterator; the library throws for an array's.
  for (auto it = j.begin(); it != j.end(); ++it) out += (j.is_object() ? it.key() + ":" : std::string()) + Spell(*it) + ",";
  return out + (j.is_array() ? "]" : "}");
}

void ExpectReadAsTheLibraryReadsIt(const std::string& text) {
  std::vector<ContentError> errors;
  auto document = ParseJson(text, "f.json", errors);
  // A failed ASSERT returns from this helper alone, so the calling loop still goes on to its next
  // text.
  ASSERT_TRUE(document) << (errors.empty() ? "" : errors[0].message);
  EXPECT_EQ(Spell(document->root()), Spell(nlohmann::ordered_json::parse(text)));
}

TEST(PlainJsonTest, EveryContentFileReadsAsTheLibraryReadsIt) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(UC_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    ExpectReadAsTheLibraryReadsIt(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ++files;
  }
  // Without this a wrong or empty directory would pass having compared nothing.
  EXPECT_GT(files, 100u);
}

TEST(PlainJsonTest, TextsOnTheEdgeReadAsTheLibraryReadsThem) {
  // 18446744073709551616 is one past the largest uint64, and 1e-400 is too small for a double.
  const char* texts[] = {
      "0", "-0", "-0.0", "7", "-7", "0.1", "1e5", "1E-3", "2.5e+2", "123456789012345678", "-123456789012345678",
      "1234567890123456789", "18446744073709551615", "18446744073709551616", "-9223372036854775808", "1e-400",
      "3.141592653589793238462643383279", "true", "false", "null", "\"\"", R"("a\"b\\c\/d\b\f\n\r\t")",
      R"("\u00e9 and \ud83d\ude00")", "\"caf\xc3\xa9\"", "\xef\xbb\xbf{\"bom\": 1}", " \t\r\n[ 1 , {\"a\" : [ ] , \"b\" : { } } ] \n",
      R"({"a": 1, "a": 2})", R"([[[[[[["deep"]]]]]]])", "\"\x7f\"",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ExpectReadAsTheLibraryReadsIt(text);
  }
}

TEST(PlainJsonTest, TextsTheLibraryRefusesAreRefused) {
  const char* texts[] = {
      "", " ", "01", "-01", "1.", ".5", "+1", "-", "1e", "1e+", "[1,]", "{\"a\": 1,}", "{\"a\" 1}", "{a: 1}",
      "tru", "nul", "[1] x", "\"\t\"", "\"a", "\"\\x\"", "\"\\u12\"", "\"\xff\"", "[", "{", "]", "{\"a\": 1]",
      "1e999", "[1 2]", "'a'",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::vector<ContentError> errors;
    EXPECT_FALSE(ParseJson(text, "f.json", errors));
    // Leaves the test when the count is wrong, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].message.rfind("JSON syntax error: ", 0) == 0 || errors[0].message.rfind("JSON error: ", 0) == 0)
        << errors[0].message;
    EXPECT_FALSE(nlohmann::ordered_json::accept(text)) << "the library itself takes it";
  }
}

}  // namespace
