// Writes stored settings in a loop until it is killed, so a test can check that a SIGKILL at any
// moment loses no committed write. Usage: settings_writer <database file>
// Each round sets "counter" = i, "double" = 2i and "label" = "n=<i>" in one commit, then prints
// "committed <i>": every number printed was committed before it was printed.
#include <cstdio>
#include <string>

#include "engine/settings/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_writer <database file>\n");
    return 2;
  }
  std::string notice;
  auto store = engine::SettingsStore::Open(argv[1], &notice);
  if (!notice.empty()) std::fprintf(stderr, "settings_writer: %s\n", notice.c_str());
  if (store->file().empty()) return 1;  // fell back to memory: nothing to test

  // Go on from what an earlier, killed writer left, so the test sees the counter keep rising.
  // When the test goes away the next write gets SIGPIPE, so the writer never outlives it.
  for (int i = store->GetInt("counter", 0) + 1;; ++i) {
    store->SetInt("counter", i);
    store->SetInt("double", i * 2);
    store->SetString("label", "n=" + std::to_string(i));
    if (!store->Commit()) {
      std::fprintf(stderr, "settings_writer: commit %d failed\n", i);
      return 1;
    }
    std::printf("committed %d\n", i);
    std::fflush(stdout);
  }
}
