// Putting values into a translated text: every "#name"-style mark replaced by its value.
#pragma once

#include <string>
#include <string_view>

namespace valomir {

// Replaces every `from` in `text` with `to`, left to right; a `to` that contains `from` is
// not replaced again. An empty `from` changes nothing.
void replaceAll(std::string& text, std::string_view from, std::string_view to);
// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to);

}  // namespace valomir
