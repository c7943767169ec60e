// Cutting a line of a tab-separated resource into its fields.
#pragma once

#include <string_view>
#include <vector>

namespace valomir {

// The parts of `text` between the separators, in order, empty ones included: one part more
// than there are separators. The parts point into `text`.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

}  // namespace valomir
