#pragma once

// A folder of its own for each test run, so two checkouts can run the suite at once on one machine.

#include <filesystem>
#include <string>

namespace testing_support {

// A new, empty folder under the temporary directory whose name no other run shares ("<prefix>XXXXXX").
// Stops the test with a message when the folder cannot be made.
std::filesystem::path FreshTempDir(const std::string& prefix);

}  // namespace testing_support
