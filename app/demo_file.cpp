/*
 * Writes and reads the text form of a demo. DemoHeaderText and DemoEndLine make the lines around
 * the recorded events; LoadDemo takes them apart again and hands the events to InputScript::Parse,
 * and DemoSettings turns the loaded settings back into a store. Apart from kFirstLine, writer and
 * reader each spell out the line prefixes, so a changed line must change on both sides. LoadDemo
 * returns a whole Demo or nothing.
 */
#include "app/demo_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace app {

namespace {

constexpr const char* kFirstLine = "# undercroft demo ";

// A braced list of three values becomes a JSON array such as ["Difficulty","int",1]. The kind is
// written out so that ParseSetting restores the same type, and dump() escapes newlines, which
// keeps each setting on one line.
nlohmann::json SettingJson(const std::string& key, const engine::SettingsStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return {key, "int", *i};
  if (const float* f = std::get_if<float>(&value)) return {key, "float", *f};
  return {key, "text", std::get<std::string>(value)};
}

std::optional<std::pair<std::string, engine::SettingsStore::Value>> ParseSetting(const std::string& text) {
  // With exceptions off, broken JSON gives a discarded value, which is no array, so it falls out
  // at the next check.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array() || j.size() != 3 || !j[0].is_string() || !j[1].is_string()) return std::nullopt;
  const std::string key = j[0].get<std::string>();
  const std::string kind = j[1].get<std::string>();
  if (kind == "int" && j[2].is_number_integer()) {
    // Read wide first, so 3000000000 is refused and not squeezed into an int.
    const auto v = j[2].get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return std::pair{key, engine::SettingsStore::Value(static_cast<int>(v))};
  }
  // is_number also takes a whole number, so ["Volume","float",1] loads as 1.0.
  if (kind == "float" && j[2].is_number()) return std::pair{key, engine::SettingsStore::Value(j[2].get<float>())};
  if (kind == "text" && j[2].is_string()) return std::pair{key, engine::SettingsStore::Value(j[2].get<std::string>())};
  return std::nullopt;
}

// Succeeds only when the number takes up all of the text: from_chars stops at the first character
// it cannot use, so "12x" leaves `ptr` short of the end, and an empty text or an overflow sets
// `ec`.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string DemoHeaderText(const DemoStart& start) {
  std::ostringstream out;
  out << kFirstLine << kDemoFormat << "\n";
  out << "# version " << start.version << "\n";
  out << "# content " << start.contentDigest << "\n";
  out << "# seed " << start.seed << "\n";
  out << "# scene " << start.scene << "\n";
  out << "# screen " << start.width << " " << start.height << "\n";
  if (!start.adverts.empty()) out << "# adverts " << start.adverts << "\n";
  for (const std::string& mod : start.mods) out << "# mod " << mod << "\n";
  for (const auto& [key, value] : start.settings) out << "# setting " << SettingJson(key, value).dump() << "\n";
  out << "# begin\n";
  return out.str();
}

std::string DemoEndLine(const DemoEnd& end) {
  return "# end " + std::to_string(end.frames) + " frames, state hash " + end.stateHash + "\n";
}

std::optional<Demo> LoadDemo(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const std::string name = file.string();
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = name + ": no such file";
    return std::nullopt;
  }
  // The size is checked before the buffer is made, so an oversized file is refused without being
  // read into memory.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxDemoBytes) {
    error = name + ": a demo may hold at most " + std::to_string(kMaxDemoBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    error = name + ": cannot be read";
    return std::nullopt;
  }
  // A line is written whole with its newline; a run killed mid-line leaves a piece, dropped here.
  text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);

  Demo demo;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  size_t bodyStart = 0;  // where the events begin in `text`
  bool begun = false;
  auto refuse = [&](const std::string& what) {
    error = name + ":" + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  bool haveVersion = false, haveContent = false, haveSeed = false, haveScene = false;
  while (!begun && std::getline(lines, line)) {
    ++number;
    // Adds the newline getline dropped; the trim above guarantees that each line had one.
    bodyStart += line.size() + 1;
    if (number == 1) {
      if (line != kFirstLine + std::to_string(kDemoFormat)) {
        return refuse("not a demo of this game (a demo starts \"" + std::string(kFirstLine) +
                      std::to_string(kDemoFormat) + "\")");
      }
      continue;
    }
    if (line == "# begin") {
      begun = true;
    } else if (line.starts_with("# version ")) {
      demo.start.version = line.substr(10);
      haveVersion = true;
    } else if (line.starts_with("# content ")) {
      demo.start.contentDigest = line.substr(10);
      haveContent = true;
    } else if (line.starts_with("# seed ")) {
      if (!ParseWhole(line.substr(7), demo.start.seed)) return refuse("a seed is a whole number from 0 up");
      haveSeed = true;
    } else if (line.starts_with("# scene ")) {
      demo.start.scene = line.substr(8);
      haveScene = !demo.start.scene.empty();
    } else if (line.starts_with("# screen ")) {
      const std::string size = line.substr(9);
      // Both halves must parse whole, so a third number or a second space is refused.
      const size_t space = size.find(' ');
      if (space == std::string::npos || !ParseWhole(size.substr(0, space), demo.start.width) ||
          !ParseWhole(size.substr(space + 1), demo.start.height) || demo.start.width < 1 || demo.start.height < 1 ||
          demo.start.width > 16384 || demo.start.height > 16384) {
        return refuse("expected the screen's width and height, 1 to 16384 each");
      }
    } else if (line.starts_with("# adverts ")) {
      demo.start.adverts = line.substr(10);
    } else if (line.starts_with("# mod ")) {
      demo.start.mods.push_back(line.substr(6));
    } else if (line.starts_with("# setting ")) {
      auto setting = ParseSetting(line.substr(10));
      if (!setting) return refuse("a setting is [\"key\", \"int\" | \"float\" | \"text\", value]");
      demo.start.settings.push_back(std::move(*setting));
    }
  }
  if (!begun) return refuse("the demo's opening lines end before \"# begin\"");
  // The screen line may be missing, which leaves DemoStart's 1280 by 720; these four are required.
  // A scene line with an empty name counts as missing.
  if (!haveVersion || !haveContent || !haveSeed || !haveScene) {
    return refuse("the opening lines lack the version, the content, the seed or the scene");
  }

  // The events, and the end line if the run lived to write it. Line numbers stay the file's.
  std::string body(number, '\n');
  body.append(text, std::min(bodyStart, text.size()));
  const size_t endAt = body.rfind("\n# end ");
  if (endAt != std::string::npos) {
    const std::string endLine = body.substr(endAt + 7, body.find('\n', endAt + 1) - endAt - 7);
    const size_t frames = endLine.find(" frames, state hash ");
    DemoEnd end;
    if (frames == std::string::npos || !ParseWhole(endLine.substr(0, frames), end.frames)) {
      error = name + ": the end line is not \"# end N frames, state hash H\"";
      return std::nullopt;
    }
    // 20 is the length of " frames, state hash ": in "3600 frames, state hash 6c35" `frames` is 4
    // and the hash starts at 24.
    end.stateHash = endLine.substr(frames + 20);
    demo.end = end;
  }
  auto script = InputScript::Parse(body, name, error);
  if (!script) return std::nullopt;
  demo.script = std::move(*script);
  if (!demo.script.events().empty()) demo.lastEventFrame = demo.script.events().back().frame;
  return demo;
}

std::unique_ptr<engine::SettingsStore> DemoSettings(const DemoStart& start) {
  auto store = engine::SettingsStore::OpenInMemory();
  for (const auto& [key, value] : start.settings) {
    // The type the value holds picks the setter, so a float of 1 does not come back as an int.
    if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
  }
  store->Commit();
  return store;
}

}  // namespace app
