#include "engine/content/suggestion.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
// Edit distance in half steps: a change of case alone costs 1, any other edit 2.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = 2 * j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = 2 * i;
    for (size_t j = 1; j <= b.size(); ++j) {
      char x = a[i - 1], y = b[j - 1];
      size_t change = x == y ? 0
                      : std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)) ? 1
                                                                                                                   : 2;
      current[j] = std::min({previous[j] + 2, current[j - 1] + 2, previous[j - 1] + change});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}
}  // namespace

std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates) {
  // One edit for the shortest words, two from three letters on ("cnt" -> "count"), then one per
  // three letters up to three.
  const size_t edits = word.size() < 3 ? 1 : std::clamp<size_t>(word.size() / 3, 2, 3);
  const size_t allowed = 2 * edits;
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    if (candidate == word) continue;
    size_t d = Distance(word, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  std::string best = ClosestName(word, candidates);
  return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

}  // namespace engine
