#pragma once

// Typos in content get a hint: 'unknown field "sped" (did you mean "speed"?)'.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The candidate closest to `word` by edit distance (case differences count half), or "" when none
// is close enough to be a likely typo.
std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates);

// ' (did you mean "speed"?)' or "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace engine
