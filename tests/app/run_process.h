#pragma once

// Runs one of the built programs as players run it and captures what it prints.

#include <filesystem>
#include <string>
#include <vector>

#include "support/fresh_temp_dir.h"

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together, in the order written
  std::string out;     // stdout alone
  std::string err;     // stderr alone
};

// `environment` entries ("NAME=value") replace the inherited variables of the same name;
// an entry "NAME=" with nothing after the sign removes that variable.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});

}  // namespace testing_support
