#pragma once

// A quick reader for the plain JSON that content is written in: ASCII strings with the short
// escapes, numbers that fit 64 bits or a double, nesting within kMaxJsonDepth. It hands what it reads
// to a handler with the calls of the JSON library's event interface (start_object, key, string,
// number_unsigned...), so one handler builds the document either way. Anything else, an error
// included, makes it give up at once (false) without a word: the full parser then reads the text
// from its start and says what is wrong, or reads what only it knows (\u escapes, UTF-8, a leading
// byte-order mark, integers too large for 64 bits). It accepts nothing that parser would refuse.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/json_file.h"

namespace engine {

template <typename Handler>
class PlainJsonReader {
public:
  PlainJsonReader(std::string_view text, Handler& handler) : at_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

  bool Read() {
    if (!Value(0)) return false;
    SkipSpace();
    return at_ == end_;
  }

private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(int depth) {
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Object(depth + 1);
      case '[': return Array(depth + 1);
      case '"': {
        std::string text;
        return String(text) && handler_.string(text);
      }
      case 't': return Literal("true") && handler_.boolean(true);
      case 'f': return Literal("false") && handler_.boolean(false);
      case 'n': return Literal("null") && handler_.null();
      default: return Number();
    }
  }

  bool Object(int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++at_;  // '{'
    if (!handler_.start_object(static_cast<size_t>(-1))) return false;
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      return handler_.end_object();
    }
    for (;;) {
      SkipSpace();
      if (at_ == end_ || *at_ != '"') return false;
      std::string name;
      if (!String(name) || !handler_.key(name)) return false;
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      if (!Value(depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == '}') {
        ++at_;
        return handler_.end_object();
      }
      if (*at_ != ',') return false;
      ++at_;
    }
  }

  bool Array(int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++at_;  // '['
    if (!handler_.start_array(static_cast<size_t>(-1))) return false;
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return handler_.end_array();
    }
    for (;;) {
      if (!Value(depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == ']') {
        ++at_;
        return handler_.end_array();
      }
      if (*at_ != ',') return false;
      ++at_;
    }
  }

  // A string of printable ASCII with the short escapes; the opening quote is at `at_`.
  bool String(std::string& out) {
    ++at_;
    const char* start = at_;
    while (at_ != end_ && *at_ != '"' && *at_ != '\\' && *at_ >= 0x20 && *at_ < 0x7f) ++at_;
    out.assign(start, at_);
    while (at_ != end_) {
      const char c = *at_;
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20 || c >= 0x7f) return false;  // a control character, or UTF-8 to be checked
      if (c != '\\') {
        out.push_back(c);
        ++at_;
        continue;
      }
      if (++at_ == end_) return false;
      switch (*at_) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        default: return false;  // \u and anything unknown
      }
      ++at_;
    }
    return false;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number() {
    const char* start = at_;
    const bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    auto digits = [this] {
      const char* first = at_;
      while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
      return static_cast<size_t>(at_ - first);
    };
    const char* integerStart = at_;
    const size_t integerDigits = digits();
    if (integerDigits == 0 || (integerDigits > 1 && *integerStart == '0')) return false;
    bool isFloat = false;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      if (digits() == 0) return false;
      isFloat = true;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (digits() == 0) return false;
      isFloat = true;
    }
    if (!isFloat) {
      // Up to 18 digits fit either kind; longer ones are the full parser's to read.
      if (integerDigits > 18) return false;
      uint64_t value = 0;
      for (const char* d = integerStart; d != at_; ++d) value = value * 10 + static_cast<uint64_t>(*d - '0');
      if (negative) return handler_.number_integer(-static_cast<int64_t>(value));
      return handler_.number_unsigned(value);
    }
    double value = 0;
    auto [end, error] = std::from_chars(start, at_, value);
    if (error != std::errc() || end != at_ || !std::isfinite(value)) return false;
    std::string token;
    return handler_.number_float(value, token);
  }

  const char* at_;
  const char* end_;
  Handler& handler_;
};

// True when `text` was read whole and handed to `handler`; false when the full parser must read it.
template <typename Handler>
bool ReadPlainJson(std::string_view text, Handler& handler) {
  return PlainJsonReader<Handler>(text, handler).Read();
}

}  // namespace engine
