#include "engine/content/suggestion.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Names longer than this are not typos of a declared name: no hint, and no work spent on them.
constexpr size_t kLongestCompared = 128;

// Edit distance in half steps: a change of case alone costs 1, any other edit 2. Once the
// distance is sure to exceed `limit`, returns limit + 1: only cells within limit / 2 of the
// diagonal can stay within it, so each row computes that band alone and the rows stop early.
size_t Distance(std::string_view a, std::string_view b, size_t limit) {
  const size_t over = limit + 1;
  const size_t band = limit / 2;  // an insertion or deletion costs 2
  if (a.size() > b.size() + band || b.size() > a.size() + band) return over;
  std::vector<size_t> previous(b.size() + 2, over), current(b.size() + 2, over);
  for (size_t j = 0; j <= std::min(b.size(), band); ++j) previous[j] = 2 * j;
  for (size_t i = 1; i <= a.size(); ++i) {
    const size_t lo = i > band ? i - band : 1;
    const size_t hi = std::min(b.size(), i + band);
    current[lo - 1] = lo == 1 ? std::min(2 * i, over) : over;
    size_t best = current[lo - 1];
    for (size_t j = lo; j <= hi; ++j) {
      const char x = a[i - 1], y = b[j - 1];
      const size_t change = x == y ? 0
                            : std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)) ? 1
                                                                                                                         : 2;
      current[j] = std::min({previous[j] + 2, current[j - 1] + 2, previous[j - 1] + change, over});
      best = std::min(best, current[j]);
    }
    current[hi + 1] = over;  // the next row reads one cell past this band
    if (best > limit) return over;
    std::swap(previous, current);
  }
  return std::min(previous[b.size()], over);
}

}  // namespace

std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates) {
  if (word.size() > kLongestCompared) return "";
  // One edit for the shortest words, two from three letters on ("cnt" -> "count"), then one per
  // three letters up to three.
  const size_t edits = word.size() < 3 ? 1 : std::clamp<size_t>(word.size() / 3, 2, 3);
  const size_t allowed = 2 * edits;
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    if (candidate == word || candidate.size() > kLongestCompared) continue;
    // Only a strictly closer name replaces the one found: the first of equals wins.
    size_t d = Distance(word, candidate, bestDistance - 1);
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
