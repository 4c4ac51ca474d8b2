#include "engine/core/world.h"

namespace engine {

std::string ContentError::ToString() const {
  // Appended piece by piece: GCC 12 warns falsely about overlapping copies in chains of `+`.
  std::string text = file;
  if (line > 0) text.append(":").append(std::to_string(line));
  if (!text.empty()) text.append(": ");
  if (!where.empty()) text.append(where).append(": ");
  text.append(message);
  return text;
}

}  // namespace engine
