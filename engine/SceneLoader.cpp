// Scene and template files to object trees, in two passes: first every object and
// component is created (so that references may point forward), then every field is bound
// from the file. Any error refuses the whole file; nothing reaches the caller's root.
// Also: fields to JSON and named methods, for the driver and button wiring.
#include "engine/SceneLoader.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

using nlohmann::json;

std::string LoadError::describe() const {
  std::string out = file;
  for (const std::string* part : {&object, &field, &message}) {
    if (part->empty()) continue;
    if (!out.empty()) out += ": ";
    out += *part;
  }
  return out;
}

namespace {

constexpr int kMaxDepth = 64;

// Unwinds a build to build(), which turns it into the returned LoadError.
struct Refused {
  LoadError error;
};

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

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

std::string colorToHex(Color c) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f));
  };
  char buf[16];
  if (byte(c.a) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

// A binder that ignores everything; the probes below override what they look for.
class NullBinder : public FieldBinder {
 public:
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, bool&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Vec3&) override {}
  void field(const char*, Color&) override {}
  void field(const char*, SpritePtr&) override {}
  void field(const char*, SoundPtr&) override {}
  void field(const char*, std::vector<std::string>&) override {}
  void field(const char*, std::vector<int>&) override {}
  void field(const char*, std::vector<SpritePtr>&) override {}
  void field(const char*, GameObject*&) override {}
  void field(const char*, std::vector<GameObject*>&) override {}
  void field(const char*, std::vector<float>&) override {}
  void method(const char*, std::function<void(const std::string&)>) override {}
  using FieldBinder::field;

 protected:
  void missingComponent(const char*, const char*) override {}
};

// Finds one named method.
class MethodFinder : public NullBinder {
 public:
  explicit MethodFinder(const std::string& name) : name_(name) {}
  void method(const char* name, std::function<void(const std::string&)> handler) override {
    if (!found && name_ == name) found = std::move(handler);
  }
  std::function<void(const std::string&)> found;

 private:
  const std::string& name_;
};

// Writes fields as JSON: every field, or only the one named `only`.
class JsonWriter : public NullBinder {
 public:
  explicit JsonWriter(const std::string* only = nullptr) : only_(only) {}
  json out = json::object();
  bool found = false;

  void field(const char* n, int& v) override { put(n, v); }
  void field(const char* n, float& v) override { put(n, v); }
  void field(const char* n, bool& v) override { put(n, v); }
  void field(const char* n, std::string& v) override { put(n, v); }
  void field(const char* n, Vec2& v) override { put(n, json::array({v.x, v.y})); }
  void field(const char* n, Vec3& v) override { put(n, json::array({v.x, v.y, v.z})); }
  void field(const char* n, Color& v) override { put(n, colorToHex(v)); }
  void field(const char* n, SpritePtr& v) override { put(n, v ? json(v->name) : json()); }
  void field(const char* n, SoundPtr& v) override { put(n, v ? json(v->name) : json()); }
  void field(const char* n, std::vector<std::string>& v) override { put(n, v); }
  void field(const char* n, std::vector<int>& v) override { put(n, v); }
  void field(const char* n, std::vector<float>& v) override { put(n, v); }
  void field(const char* n, std::vector<SpritePtr>& v) override {
    json a = json::array();
    for (const auto& s : v) a.push_back(s ? json(s->name) : json());
    put(n, a);
  }
  void field(const char* n, GameObject*& v) override { put(n, v ? json(v->path()) : json()); }
  void field(const char* n, std::vector<GameObject*>& v) override {
    json a = json::array();
    for (GameObject* o : v) a.push_back(o ? json(o->path()) : json());
    put(n, a);
  }
  using NullBinder::field;

 private:
  bool wanted(const char* n) const { return !only_ || *only_ == n; }
  void put(const char* n, json v) {
    if (!wanted(n)) return;
    found = true;
    out[n] = std::move(v);
  }
  const std::string* only_;
};

class Builder;

// Reads the fields of one component from its JSON entry, strictly: a wrong type, a path
// that resolves to nothing or a key the component does not have refuses the file.
class JsonReader : public FieldBinder {
 public:
  JsonReader(Builder& builder, Component& component, const json& spec, std::string objectPath)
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

  Builder& b_;
  Component& c_;
  const json& spec_;
  std::string objectPath_;
  std::set<std::string> seen_;
};

class Builder {
 public:
  Builder(const std::string& file, const ComponentRegistry& registry, Resources& resources,
          Log* log, GameObject& holder)
      : file_(file), registry_(registry), resources_(resources), log_(log), holder_(holder) {}

  [[noreturn]] void fail(const std::string& object, const std::string& field,
                         const std::string& message) {
    throw Refused{LoadError{file_, object, field, message}};
  }
  void warn(const std::string& object, const std::string& field, const std::string& message) {
    if (log_) log_->warn("scene " + LoadError{file_, object, field, message}.describe());
  }

  void document(const json& doc) {
    if (!doc.is_object()) fail("", "", "expected a JSON object with \"objects\"");
    for (const auto& [key, value] : doc.items())
      if (key != "objects") fail("", key, "unknown key");
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) fail("", "objects", "expected an array of objects");
    objects(*it, holder_, 0);
    for (Pending& p : pending_) bind(p);
  }

  Resources& resources() { return resources_; }
  GameObject& holder() { return holder_; }

 private:
  struct Pending {
    Component* component;
    const json* spec;
    std::string objectPath;
  };

  static std::vector<float> vec(Builder& b, const std::string& path, const char* key, const json& j,
                                std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max)
      b.fail(path, key,
             "expected an array of " + std::to_string(min) +
                 (min == max ? "" : " or " + std::to_string(max)) + " numbers, got " + jsonKind(j));
    std::vector<float> out;
    for (const json& e : j) {
      if (!e.is_number()) b.fail(path, key, std::string("expected numbers, got ") + jsonKind(e));
      out.push_back(e.get<float>());
    }
    return out;
  }

  void objects(const json& list, GameObject& parent, int depth) {
    if (depth > kMaxDepth) fail(parent.path(), "children", "objects nested too deep");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& spec = list[i];
      std::string where = parent.path();
      std::string anonymous = (where.empty() ? "" : where + "/") + "[" + std::to_string(i) + "]";
      if (!spec.is_object())
        fail(anonymous, "", std::string("expected an object, got ") + jsonKind(spec));
      auto nameIt = spec.find("name");
      if (nameIt == spec.end()) fail(anonymous, "name", "missing");
      if (!nameIt->is_string() || nameIt->get<std::string>().empty())
        fail(anonymous, "name", "expected a non-empty string");
      std::string name = nameIt->get<std::string>();
      if (name.find('/') != std::string::npos)
        fail(anonymous, "name", "'" + name + "' contains a slash");
      GameObject& o = parent.addChild(name);
      object(spec, o, depth);
    }
  }

  void object(const json& spec, GameObject& o, int depth) {
    std::string path = o.path();
    RectTransform& t = o.transform();
    for (const auto& [key, v] : spec.items()) {
      const char* k = key.c_str();
      if (key == "name") continue;
      if (key == "active") {
        if (!v.is_boolean())
          fail(path, k, std::string("expected true or false, got ") + jsonKind(v));
        o.setActive(v.get<bool>());
      } else if (key == "tag") {
        if (!v.is_string()) fail(path, k, std::string("expected a string, got ") + jsonKind(v));
        o.setTag(v.get<std::string>());
      } else if (key == "position") {
        auto xs = vec(*this, path, k, v, 2, 3);
        t.localPosition = {xs[0], xs[1], xs.size() > 2 ? xs[2] : 0.0f};
      } else if (key == "size") {
        auto xs = vec(*this, path, k, v, 2, 2);
        t.size = {xs[0], xs[1]};
      } else if (key == "scale") {
        if (v.is_number()) {
          float s = v.get<float>();
          t.scale = {s, s, s};
        } else {
          auto xs = vec(*this, path, k, v, 2, 3);
          t.scale = {xs[0], xs[1], xs.size() > 2 ? xs[2] : 1.0f};
        }
      } else if (key == "rotation") {
        if (!v.is_number()) fail(path, k, std::string("expected a number, got ") + jsonKind(v));
        t.rotation = v.get<float>();
      } else if (key == "alpha") {
        if (!v.is_number()) fail(path, k, std::string("expected a number, got ") + jsonKind(v));
        o.setAlpha(v.get<float>());
      } else if (key == "components" || key == "children") {
        if (!v.is_array()) fail(path, k, std::string("expected an array, got ") + jsonKind(v));
      } else {
        fail(path, k, "unknown key");
      }
    }
    if (auto it = spec.find("components"); it != spec.end()) {
      for (std::size_t i = 0; i < it->size(); ++i) {
        const json& c = (*it)[i];
        std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) fail(path, at, std::string("expected an object, got ") + jsonKind(c));
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
          fail(path, at + ".type", "missing or not a string");
        std::string typeName = type->get<std::string>();
        std::unique_ptr<Component> made;
        try {
          made = registry_.create(typeName);
        } catch (const std::exception& e) {
          fail(path, typeName, std::string("could not be created: ") + e.what());
        }
        if (!made) fail(path, "type", "unknown component type '" + typeName + "'");
        Component& added = o.addComponent(std::move(made));
        if (auto on = c.find("enabled"); on != c.end()) {
          if (!on->is_boolean())
            fail(path, typeName + ".enabled",
                 std::string("expected true or false, got ") + jsonKind(*on));
          added.setEnabled(on->get<bool>());
        }
        pending_.push_back({&added, &c, path});
      }
    }
    if (auto it = spec.find("children"); it != spec.end()) objects(*it, o, depth + 1);
  }

  void bind(Pending& p) {
    Component& c = *p.component;
    JsonReader reader(*this, c, *p.spec, p.objectPath);
    try {
      c.fields(reader);
    } catch (const Refused&) {
      throw;
    } catch (const std::exception& e) {
      fail(p.objectPath, c.typeName(), std::string("fields failed: ") + e.what());
    }
    if (auto* button = dynamic_cast<Button*>(&c)) {
      if (auto it = p.spec->find("onClick"); it != p.spec->end()) wiring(reader, *button, *it);
      reader.rejectUnknown({"onClick"});
    } else if (auto* animation = dynamic_cast<Animation*>(&c)) {
      if (auto it = p.spec->find("clips"); it != p.spec->end()) clips(reader, *animation, *it);
      reader.rejectUnknown({"clips"});
    } else {
      reader.rejectUnknown({});
    }
  }

  void wiring(JsonReader& r, Button& button, const json& list) {
    if (!list.is_array())
      r.fail("onClick", std::string("expected an array, got ") + jsonKind(list));
    for (const json& w : list) {
      if (!w.is_object()) r.fail("onClick", std::string("expected an object, got ") + jsonKind(w));
      for (const auto& [key, value] : w.items())
        if (key != "target" && key != "component" && key != "method" && key != "arg")
          r.fail("onClick", "unknown key '" + key + "'");
      auto text = [&](const char* key, bool required) -> std::string {
        auto it = w.find(key);
        if (it == w.end()) {
          if (required) r.fail("onClick", std::string("missing \"") + key + "\"");
          return {};
        }
        if (it->is_string()) return it->get<std::string>();
        if (std::string(key) == "arg" && it->is_number_integer())
          return std::to_string(it->get<long long>());
        r.fail("onClick", std::string("\"") + key + "\": expected a string, got " + jsonKind(*it));
      };
      Button::Wiring out;
      std::string target = text("target", true);
      out.component = text("component", true);
      out.method = text("method", true);
      out.arg = text("arg", false);
      out.target = holder_.find(target);
      if (!out.target) r.fail("onClick", "no object at path '" + target + "'");
      Component* handler = nullptr;
      for (const auto& c : out.target->components())
        if (c->typeName() == out.component) handler = c.get();
      if (!handler) r.fail("onClick", "'" + target + "' has no " + out.component + " component");
      MethodFinder finder(out.method);
      handler->fields(finder);
      if (!finder.found) r.fail("onClick", out.component + " has no method '" + out.method + "'");
      button.wiring().push_back(std::move(out));
    }
  }

  void clips(JsonReader& r, Animation& animation, const json& all) {
    if (!all.is_object()) r.fail("clips", std::string("expected an object, got ") + jsonKind(all));
    for (const auto& [name, spec] : all.items()) {
      std::string at = "clips." + name;
      auto bad = [&](const std::string& m) { r.fail(at.c_str(), m); };
      if (!spec.is_object()) bad(std::string("expected an object, got ") + jsonKind(spec));
      AnimationClip clip;
      for (const auto& [key, v] : spec.items()) {
        if (key == "duration") {
          if (!v.is_number() || v.get<float>() < 0) bad("duration: expected a number >= 0");
          clip.duration = v.get<float>();
        } else if (key == "loop") {
          if (!v.is_boolean()) bad("loop: expected true or false");
          clip.loop = v.get<bool>();
        } else if (key == "tracks") {
          if (!v.is_array()) bad("tracks: expected an array");
          for (const json& t : v) clip.tracks.push_back(track(bad, t));
        } else {
          bad("unknown key '" + key + "'");
        }
      }
      animation.clips()[name] = std::move(clip);
    }
  }

  template <class Bad>
  AnimationTrack track(Bad& bad, const json& t) {
    if (!t.is_object()) bad("a track must be an object");
    AnimationTrack out;
    auto prop = t.find("property");
    if (prop == t.end() || !prop->is_string()) bad("track: missing \"property\"");
    std::string p = prop->get<std::string>();
    if (p == "position")
      out.property = AnimationTrack::Property::Position;
    else if (p == "scale")
      out.property = AnimationTrack::Property::Scale;
    else if (p == "alpha")
      out.property = AnimationTrack::Property::Alpha;
    else
      bad("track: unknown property '" + p + "' (position, scale or alpha)");
    auto value = [&](const char* key) -> Vec3 {
      auto it = t.find(key);
      if (it == t.end()) bad(std::string("track: missing \"") + key + "\"");
      if (out.property == AnimationTrack::Property::Alpha) {
        if (!it->is_number()) bad(std::string("track: \"") + key + "\" of alpha must be a number");
        return {it->get<float>(), 0, 0};
      }
      if (!it->is_array() || it->size() < 2 || it->size() > 3)
        bad(std::string("track: \"") + key + "\" must be [x, y] or [x, y, z]");
      for (const json& e : *it)
        if (!e.is_number()) bad(std::string("track: \"") + key + "\" must hold numbers");
      float z = it->size() > 2 ? (*it)[2].get<float>()
                               : (out.property == AnimationTrack::Property::Scale ? 1.0f : 0.0f);
      return {(*it)[0].get<float>(), (*it)[1].get<float>(), z};
    };
    for (const auto& [key, v] : t.items())
      if (key != "property" && key != "from" && key != "to")
        bad("track: unknown key '" + key + "'");
    out.from = value("from");
    out.to = value("to");
    return out;
  }

  const std::string& file_;
  const ComponentRegistry& registry_;
  Resources& resources_;
  Log* log_;
  GameObject& holder_;
  std::vector<Pending> pending_;
};

void JsonReader::fail(const char* n, const std::string& message) {
  b_.fail(objectPath_, std::string(c_.typeName()) + "." + n, message);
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

}  // namespace

std::optional<LoadError> SceneLoader::build(const std::string& name, const json& doc,
                                            GameObject& root) {
  GameObject holder("", nullptr);  // parentless and outside any scene: nothing is live
  try {
    Builder builder(name, registry_, resources_, log_, holder);
    builder.document(doc);
  } catch (const Refused& r) {
    return r.error;
  } catch (const std::exception& e) {
    return LoadError{name, "", "", e.what()};
  }
  while (!holder.children().empty())
    root.adoptChild(holder.releaseChild(holder.children().front().get()));
  return std::nullopt;
}

std::optional<LoadError> SceneLoader::buildByName(const std::string& name, GameObject& root) {
  std::optional<std::string> text = resources_.sceneFile(name);
  if (!text) return LoadError{name, "", "", "no such scene or template"};
  json doc;
  try {
    doc = json::parse(*text);
  } catch (const std::exception& e) {
    return LoadError{name, "", "", std::string("malformed JSON: ") + e.what()};
  }
  return build(name, doc, root);
}

json fieldsToJson(Component& component) {
  JsonWriter writer;
  component.fields(writer);
  if (auto* button = dynamic_cast<Button*>(&component)) {
    json wiring = json::array();
    for (const auto& w : button->wiring())
      wiring.push_back({{"target", w.target ? w.target->path() : ""},
                        {"component", w.component},
                        {"method", w.method},
                        {"arg", w.arg}});
    writer.out["onClick"] = wiring;
  }
  return writer.out;
}

std::optional<json> fieldToJson(Component& component, const std::string& field) {
  JsonWriter writer(&field);
  component.fields(writer);
  if (!writer.found) return std::nullopt;
  return writer.out[field];
}

bool invokeMethod(Component& component, const std::string& method, const std::string& arg) {
  MethodFinder finder(method);
  component.fields(finder);
  if (!finder.found) return false;
  Lifecycle::call(component, method.c_str(), [&] { finder.found(arg); });
  return true;
}

}  // namespace engine
