/*
 * Checks web addresses, hands them to the world's opener and records the ones that were launched.
 * Open is the way in, Launch varies by opener, and SystemWebLinks keeps process ids so that
 * FrameStep can collect exited children.
 */
#include "services/web_links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <iostream>

extern char** environ;

namespace services {

WebLinks& WebLinks::Of(engine::World& world) {
  if (WebLinks* existing = world.system<WebLinks>()) return *existing;
  return *world.AddSystem(std::make_unique<PrintedWebLinks>(std::cout));
}

bool WebLinks::Install(engine::World& world, std::unique_ptr<WebLinks> opener) {
  if (world.system<WebLinks>() || !opener) return false;
  world.AddSystem(std::move(opener));
  return true;
}

bool WebLinks::IsWebAddress(std::string_view address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart = 0;
  if (lower.starts_with("https://")) {
    hostStart = 8;
  } else if (lower.starts_with("http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (address.size() <= hostStart || address[hostStart] == '/') return false;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool WebLinks::Open(std::string_view address) {
  if (!IsWebAddress(address)) return false;
  const std::string text(address);
  if (!Launch(text)) return false;
  opened_.push_back(text);
  return true;
}

bool PrintedWebLinks::Launch(const std::string& address) {
  out_ << "web link: " << address << "\n";
  return true;
}

// Does not wait: an opener still running is left to itself.
SystemWebLinks::~SystemWebLinks() { Reap(false); }

bool SystemWebLinks::Launch(const std::string& address) {
  // argv needs writable strings, hence the copies.
  std::string program = opener_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  children_.push_back(pid);
  return true;
}

void SystemWebLinks::FrameStep(float) { Reap(false); }

void SystemWebLinks::Reap(bool wait) {
  std::erase_if(children_, [wait](int pid) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs, which keeps it; its pid or -1 drops it.
    return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
  });
}

}  // namespace services
