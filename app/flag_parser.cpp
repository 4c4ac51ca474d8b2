/*
 * Turns command-line words into flags with values, checked against a list of known flags.
 * ParseFlags stops at the first word it cannot accept; the ParsedFlags it returns keeps both the
 * last value of each flag and every occurrence in order. The two number parsers then check single
 * values. Errors come back as text ending in kSeeHelp, with the arguments in them made printable
 * by Shown.
 */
#include "app/flag_parser.h"

#include <charconv>
#include <limits>

namespace app {

// Null means the flag was not given; a flag given without a value yields an empty string. After
// "--mod a --mod b" this finds "b", while Values returns both. The pointer leads into this object
// and must not outlive it.
const std::string* ParsedFlags::Value(std::string_view flag) const {
  auto it = values_.find(std::string(flag));
  return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> ParsedFlags::Values(std::string_view flag) const {
  std::vector<std::string> values;
  for (const auto& [name, value] : given_) {
    if (name == flag) values.push_back(value);
  }
  return values;
}

namespace {

// Arguments are shown as given, but a hostile or binary one stays one short printable line.
std::string Shown(std::string_view text) {
  std::string shown;
  for (char c : text.substr(0, 80)) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so UTF-8 text stays readable.
    shown += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (text.size() > 80) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

std::optional<ParsedFlags> ParseFlags(const std::vector<std::string>& args, const std::vector<KnownFlag>& known,
                                      std::string& error) {
  ParsedFlags parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--") || arg == "--") {
      error = "unexpected argument " + Shown(arg) + kSeeHelp;
      return std::nullopt;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const KnownFlag* flag = nullptr;
    for (const KnownFlag& s : known) {
      if (name == s.name) flag = &s;
    }
    if (!flag) {
      error = "unknown flag " + Shown(name) + kSeeHelp;
      return std::nullopt;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (flag->value == KnownFlag::Value::None) {
        error = name + " takes no value, got " + Shown(arg.substr(equals + 1)) + kSeeHelp;
        return std::nullopt;
      }
      value = arg.substr(equals + 1);
      if (value.empty()) {
        error = name + " needs " + flag->what + kSeeHelp;
        return std::nullopt;
      }
    } else if (flag->value != KnownFlag::Value::None) {
      // A next word starting with "--" is read as a flag, so such a value needs the "=" form; "-5"
      // is taken as a value.
      const bool next = i + 1 < args.size() && !args[i + 1].starts_with("--");
      if (next) {
        value = args[++i];
      } else if (flag->value == KnownFlag::Value::Required) {
        error = name + " needs " + flag->what + kSeeHelp;
        return std::nullopt;
      }
      if (flag->value == KnownFlag::Value::Required && value.empty()) {
        error = name + " needs " + flag->what + ", got an empty value" + kSeeHelp;
        return std::nullopt;
      }
    }
    parsed.values_[name] = value;
    parsed.given_.emplace_back(name, value);
  }
  return parsed;
}

bool ParseWholeNumber(std::string_view flag, const std::string& text, long long min, long long max, long long& value,
                      std::string& error) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts no leading space or '+', and `ptr` must reach the end, so "+5" and "12px"
  // fail. `value` may already hold an out-of-range number when this returns false, so use it only
  // on true.
  if (ec != std::errc() || ptr != end || value < min || value > max) {
    error = std::string(flag) + " expects a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
            ", got " + Shown(text) + kSeeHelp;
    return false;
  }
  return true;
}

bool ParseUnsigned(std::string_view flag, const std::string& text, unsigned long long& value, std::string& error) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // For an unsigned type from_chars takes no minus sign, so "-1" is refused and not wrapped round
  // to a huge number.
  if (ec != std::errc() || ptr != end) {
    error = std::string(flag) + " expects a whole number from 0 to " +
            std::to_string(std::numeric_limits<unsigned long long>::max()) + ", got " + Shown(text) + kSeeHelp;
    return false;
  }
  return true;
}

}  // namespace app
