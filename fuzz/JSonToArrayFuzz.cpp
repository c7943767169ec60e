// Feeds arbitrary bytes to the notice service's answer parser: it must never crash, and
// joining the fields back with the separator it split at must give back exactly the text
// between the first two and the last two characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/DialogNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> fields = valomir::DialogNotification::JSonToArray(text);
  if (size < 4) {
    if (!fields.empty()) std::abort();
    return 0;
  }
  std::string back;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) back += "\",\"";
    back += fields[i];
  }
  if (fields.empty() || back != text.substr(2, size - 4)) std::abort();
  return 0;
}
