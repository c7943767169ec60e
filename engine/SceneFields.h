// Internal to the engine: reading a component's fields from its entry in a scene file.
// SceneLoader.cpp builds the objects and hands each component to a JsonReader;
// SceneWiring.cpp and SceneClips.cpp read the entries that are not plain fields.
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"

namespace engine {

class Animation;
class Button;

namespace sceneload {

using nlohmann::json;

constexpr int kMaxDepth = 64;

// Unwinds a build to SceneLoader::build(), which turns it into the returned LoadError.
struct Refused {
  LoadError error;
};

// "an integer", "a string", ...: what a value is, for error messages.
const char* jsonKind(const json& v);
// A type's readable name ("Text" for engine::Text).
std::string demangle(const char* name);
// "#RRGGBB" or "#RRGGBBAA" to a colour; false when malformed.
bool parseColor(const std::string& text, Color& out);

// What the field reader needs of the build it serves.
class BuildSite {
 public:
  virtual ~BuildSite() = default;
  // Refuses the file with an error about `object` and `field`.
  [[noreturn]] virtual void fail(const std::string& object, const std::string& field,
                                 const std::string& message) = 0;
  // Logs a warning (a missing picture or sound) and goes on.
  virtual void warn(const std::string& object, const std::string& field,
                    const std::string& message) = 0;
  // Where sprites and sounds come from.
  virtual Resources& resources() = 0;
  // The parentless holder of the file's top objects, from which paths are resolved.
  virtual GameObject& holder() = 0;
};

// Reads the fields of one component from its JSON entry, strictly: a wrong type, a path
// that resolves to nothing or a key the component does not have refuses the file.
class JsonReader : public FieldBinder {
 public:
  JsonReader(BuildSite& builder, Component& component, const json& spec, std::string objectPath)
      : b_(builder), c_(component), spec_(spec), objectPath_(std::move(objectPath)) {}

  void field(const char* n, int& v) override {
    if (const json* j = get(n)) {
      if (!j->is_number_integer()) wrong(n, *j, "an integer");
      long long x = j->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                  j->get<unsigned long long>(), 1ull << 40))
                                            : j->get<long long>();
      if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        fail(n, "integer out of range");
      v = static_cast<int>(x);
    }
  }
  void field(const char* n, float& v) override {
    if (const json* j = get(n)) {
      if (!j->is_number()) wrong(n, *j, "a number");
      v = j->get<float>();
    }
  }
  void field(const char* n, bool& v) override {
    if (const json* j = get(n)) {
      if (!j->is_boolean()) wrong(n, *j, "true or false");
      v = j->get<bool>();
    }
  }
  void field(const char* n, std::string& v) override {
    if (const json* j = get(n)) {
      if (!j->is_string()) wrong(n, *j, "a string");
      v = j->get<std::string>();
    }
  }
  void field(const char* n, Vec2& v) override {
    if (const json* j = get(n)) {
      auto xs = numbers(n, *j, 2, 2);
      v = {xs[0], xs[1]};
    }
  }
  void field(const char* n, Vec3& v) override {
    if (const json* j = get(n)) {
      auto xs = numbers(n, *j, 2, 3);
      v = {xs[0], xs[1], xs.size() > 2 ? xs[2] : v.z};
    }
  }
  void field(const char* n, Color& v) override {
    if (const json* j = get(n)) {
      if (!j->is_string()) wrong(n, *j, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      if (!parseColor(j->get<std::string>(), v))
        fail(n, "bad colour '" + j->get<std::string>() + "' (expected #RRGGBB or #RRGGBBAA)");
    }
  }
  void field(const char* n, SpritePtr& v) override {
    if (const json* j = get(n)) v = sprite(n, *j);
  }
  void field(const char* n, SoundPtr& v) override;
  void field(const char* n, std::vector<std::string>& v) override {
    if (const json* j = get(n)) {
      if (!j->is_array()) wrong(n, *j, "an array of strings");
      std::vector<std::string> out;
      for (const json& e : *j) {
        if (!e.is_string()) wrong(n, e, "a string in the array");
        out.push_back(e.get<std::string>());
      }
      v = std::move(out);
    }
  }
  void field(const char* n, std::vector<int>& v) override {
    if (const json* j = get(n)) {
      if (!j->is_array()) wrong(n, *j, "an array of integers");
      std::vector<int> out;
      for (const json& e : *j) {
        if (!e.is_number_integer()) wrong(n, e, "an integer in the array");
        long long x = e.get<long long>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
          fail(n, "integer out of range");
        out.push_back(static_cast<int>(x));
      }
      v = std::move(out);
    }
  }
  void field(const char* n, std::vector<float>& v) override {
    if (const json* j = get(n)) {
      if (!j->is_array()) wrong(n, *j, "an array of numbers");
      v = numbers(n, *j, 0, std::numeric_limits<std::size_t>::max());
    }
  }
  void field(const char* n, std::vector<SpritePtr>& v) override {
    if (const json* j = get(n)) {
      if (!j->is_array()) wrong(n, *j, "an array of sprite names");
      std::vector<SpritePtr> out;
      for (const json& e : *j) out.push_back(sprite(n, e));
      v = std::move(out);
    }
  }
  void field(const char* n, GameObject*& v) override {
    if (const json* j = get(n)) v = object(n, *j);
  }
  void field(const char* n, std::vector<GameObject*>& v) override {
    if (const json* j = get(n)) {
      if (!j->is_array()) wrong(n, *j, "an array of object paths");
      std::vector<GameObject*> out;
      for (const json& e : *j) out.push_back(object(n, e));
      v = std::move(out);
    }
  }
  void method(const char*, std::function<void(const std::string&)>) override {}
  void invalid(const char* n, const std::string& message) override { fail(n, message); }
  using FieldBinder::field;

  // Keys of the entry that no field took, except those the loader reads itself.
  void rejectUnknown(std::initializer_list<const char*> special) {
    for (const auto& [key, value] : spec_.items()) {
      if (key == "type" || key == "enabled" || seen_.count(key)) continue;
      bool isSpecial = false;
      for (const char* s : special) isSpecial = isSpecial || key == s;
      if (!isSpecial) fail(key.c_str(), "unknown field");
    }
  }

  [[noreturn]] void fail(const char* n, const std::string& message);

 protected:
  void missingComponent(const char* n, const char* typeName) override {
    const json* j = spec_.contains(n) ? &spec_.at(n) : nullptr;
    std::string where = j && j->is_string() ? " at '" + j->get<std::string>() + "'" : "";
    fail(n, "the object" + where + " has no " + demangle(typeName) + " component");
  }

 private:
  const json* get(const char* n) {
    seen_.insert(n);
    auto it = spec_.find(n);
    return it == spec_.end() ? nullptr : &*it;
  }
  [[noreturn]] void wrong(const char* n, const json& j, const char* expected) {
    fail(n, std::string("expected ") + expected + ", got " + jsonKind(j));
  }
  std::vector<float> numbers(const char* n, const json& j, std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
      std::string want =
          min == max ? "an array of " + std::to_string(min) + " numbers" : "an array of numbers";
      if (max != std::numeric_limits<std::size_t>::max() && min != max)
        want = "an array of " + std::to_string(min) + " to " + std::to_string(max) + " numbers";
      wrong(n, j, want.c_str());
    }
    std::vector<float> out;
    for (const json& e : j) {
      if (!e.is_number()) wrong(n, e, "a number in the array");
      out.push_back(e.get<float>());
    }
    return out;
  }
  SpritePtr sprite(const char* n, const json& j);
  GameObject* object(const char* n, const json& j);

  BuildSite& b_;
  Component& c_;
  const json& spec_;
  std::string objectPath_;
  std::set<std::string> seen_;
};

// Reads a button's "onClick" list: each entry's target component and method are found now
// and bound into the button, so a click calls them without looking anything up.
void readClickWiring(JsonReader& reader, Button& button, const json& list, GameObject& holder);
// Reads an animation's "clips" object.
void readClips(JsonReader& reader, Animation& animation, const json& all);

}  // namespace sceneload
}  // namespace engine
