#pragma once

// Opens a web address in the system's browser. Only http: and https: addresses are opened; the
// address goes to the system opener (xdg-open) as one argument of a new process, never through a
// shell, so nothing in it can run a command. A headless run prints the address instead.
//
// WebLinks::Of(world) gives the world's opener: the printing one unless another was installed.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace services {

class WebLinks : public engine::WorldSystem {
public:
  static WebLinks& Of(engine::World& world);
  // Puts `opener` in place of the printing one; false when the world already has an opener.
  static bool Install(engine::World& world, std::unique_ptr<WebLinks> opener);

  // An address with an http or https scheme, a host part and no spaces or control characters.
  static bool IsWebAddress(std::string_view address);

  // Opens the address; false, with nothing opened, when it is not a web address or the opener
  // could not be started.
  bool Open(std::string_view address);
  // The addresses opened so far, in order.
  const std::vector<std::string>& opened() const { return opened_; }

protected:
  virtual bool Launch(const std::string& address) = 0;

private:
  std::vector<std::string> opened_;
};

// Headless: writes "web link: <address>" on a line of `out`.
class PrintedWebLinks final : public WebLinks {
public:
  explicit PrintedWebLinks(std::ostream& out) : out_(out) {}

protected:
  bool Launch(const std::string& address) override;

private:
  std::ostream& out_;
};

// With a desktop: starts `opener` (looked up on PATH) with the address as its one argument, and
// reaps it once it exits.
class SystemWebLinks final : public WebLinks {
public:
  explicit SystemWebLinks(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  ~SystemWebLinks() override;

  void FrameStep(float dt) override;
  // Waits until every opener started so far has exited.
  void WaitForOpeners() { Reap(true); }

protected:
  bool Launch(const std::string& address) override;

private:
  void Reap(bool wait);

  std::string opener_;
  std::vector<int> children_;
};

}  // namespace services
