// The in-memory preference store: same typing rules as the store on disk.
#include "engine/PrefStore.h"

namespace engine {

// Uses find because operator[] would add the key and make hasKey report it. The type is tested
// before the value is used: a key last written by setFloat gives `def` here.
std::int32_t MemoryPrefStore::getInt(const std::string& key, std::int32_t def) {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == Value::Type::Int ? it->second.i : def;
}

float MemoryPrefStore::getFloat(const std::string& key, float def) {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == Value::Type::Float ? it->second.f : def;
}

std::string MemoryPrefStore::getString(const std::string& key, const std::string& def) {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == Value::Type::String ? it->second.s : def;
}

// Counts as a change even when the value is the same. The whole Value is replaced, so nothing of
// an earlier type stays behind.
void MemoryPrefStore::setInt(const std::string& key, std::int32_t value) {
  changed();
  values_[key] = Value{Value::Type::Int, value, 0.0f, {}};
}

void MemoryPrefStore::setFloat(const std::string& key, float value) {
  changed();
  values_[key] = Value{Value::Type::Float, 0, value, {}};
}

void MemoryPrefStore::setString(const std::string& key, const std::string& value) {
  changed();
  values_[key] = Value{Value::Type::String, 0, 0.0f, value};
}

bool MemoryPrefStore::hasKey(const std::string& key) {
  return values_.count(key) != 0;
}

// Raises revision() even when the key was absent.
void MemoryPrefStore::deleteKey(const std::string& key) {
  changed();
  values_.erase(key);
}

}  // namespace engine
