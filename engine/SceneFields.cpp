// Reading a component's fields from its scene-file entry, strictly: a wrong type, a path that
// resolves to nothing or a key the component does not have refuses the file. A missing
// picture or sound is only a warning: the element stays empty, as the game tolerates.
#include "engine/SceneFields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "engine/Component.h"

namespace engine::sceneload {

const char* jsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

std::string demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && out ? out : name;
  std::free(out);
  if (result.rfind("engine::", 0) == 0) result = result.substr(8);
  if (result.rfind("valomir::", 0) == 0) result = result.substr(9);
  return result;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool parseColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

void JsonReader::fail(const char* n, const std::string& message) {
  b_.fail(objectPath_, std::string(c_.typeName()) + "." + n, message);
  // Every site throws from fail(); one that returned would leave the read half done.
  std::terminate();
}

void JsonReader::field(const char* n, SoundPtr& v) {
  const json* j = get(n);
  if (!j) return;
  if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) {
    v = nullptr;
    return;
  }
  if (!j->is_string()) wrong(n, *j, "a sound name");
  std::string name = j->get<std::string>();
  v = b_.resources().sound(name);
  if (!v)
    b_.warn(objectPath_, std::string(c_.typeName()) + "." + n, "missing sound '" + name + "'");
}

SpritePtr JsonReader::sprite(const char* n, const json& j) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
  if (!j.is_string()) wrong(n, j, "a sprite name");
  std::string name = j.get<std::string>();
  SpritePtr s = b_.resources().sprite(name);
  // A missing picture leaves the element empty, as the game tolerates; it is not an error.
  if (!s)
    b_.warn(objectPath_, std::string(c_.typeName()) + "." + n, "missing sprite '" + name + "'");
  return s;
}

GameObject* JsonReader::object(const char* n, const json& j) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
  if (!j.is_string()) wrong(n, j, "an object path");
  std::string path = j.get<std::string>();
  GameObject* o = b_.holder().find(path);
  if (!o) fail(n, "no object at path '" + path + "'");
  return o;
}

}  // namespace engine::sceneload
