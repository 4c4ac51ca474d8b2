#pragma once

// The one command-line style of both programs: `--flag value` or `--flag=value` for a flag that
// takes a value, `--flag` alone for a switch. A bad command line gets one line naming what is
// wrong and pointing at --help, and exit status 64.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The exit status of a bad command line, in both programs (the BSD convention for a usage error).
inline constexpr int kExitBadCommandLine = 64;

struct KnownFlag {
  enum class Value { None, Required, Optional };
  const char* name;  // "--frames"
  Value value = Value::None;
  const char* what = "";  // what the value is, for messages: "a number", "a folder"
};

// What a command line said: each flag given, with its value ("" for a switch or an optional value
// left out), in the order given; the last one counts when a flag is repeated.
class ParsedFlags {
public:
  bool Has(std::string_view flag) const { return values_.count(std::string(flag)) > 0; }
  const std::string* Value(std::string_view flag) const;
  // Every value of a flag that may be given more than once, in the order given.
  std::vector<std::string> Values(std::string_view flag) const;

private:
  friend std::optional<ParsedFlags> ParseFlags(const std::vector<std::string>&, const std::vector<KnownFlag>&,
                                               std::string&);
  std::map<std::string, std::string> values_;
  std::vector<std::pair<std::string, std::string>> given_;  // every flag and value, in order
};

// Null on a bad command line, with the one line to print in `error` (without the program name).
std::optional<ParsedFlags> ParseFlags(const std::vector<std::string>& args, const std::vector<KnownFlag>& known,
                                      std::string& error);

// "--frames expects a whole number from 1 to 2147483647, got "ten" (see --help)". False, with the
// message in `error`, when `text` is not a whole number in [min, max].
bool ParseWholeNumber(std::string_view flag, const std::string& text, long long min, long long max, long long& value,
                      std::string& error);
bool ParseUnsigned(std::string_view flag, const std::string& text, unsigned long long& value, std::string& error);

// " (see --help)", the ending of every command-line message.
inline constexpr const char* kSeeHelp = " (see --help)";

}  // namespace app
