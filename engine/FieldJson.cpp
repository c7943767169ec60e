// A component's fields as JSON, for the driver and debugging: numbers and texts as they
// are, colours as "#RRGGBB[AA]", sprites and sounds by name, object references as paths,
// and a button's click wiring as the file wrote it.
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/NullBinder.h"
#include "engine/SceneLoader.h"

namespace engine {

using nlohmann::json;

namespace {

std::string colorToHex(Color c) {
  // Clamps before scaling, so a channel outside 0 to 1 still fits two hex digits: 1.2 gives FF,
  // -0.3 gives 00, and 0.5 becomes 127.5, which rounds to 128, or 80.
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f));
  };
  char buf[16];
  // Alpha is tested after rounding, so 0.999 (254.745, rounded to 255) counts as opaque and gets
  // the short form.
  if (byte(c.a) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

// Writes fields as JSON: every field, or only the one named `only`.
class JsonWriter : public NullBinder {
 public:
  // Keeps the pointer and not a copy, so the string must outlive the writer; null selects every
  // field.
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
  // An unset sprite is written as JSON null, so its key still appears in the output.
  void field(const char* n, SpritePtr& v) override { put(n, v ? json(v->name) : json()); }
  void field(const char* n, SoundPtr& v) override { put(n, v ? json(v->name) : json()); }
  void field(const char* n, std::vector<std::string>& v) override { put(n, v); }
  void field(const char* n, std::vector<int>& v) override { put(n, v); }
  void field(const char* n, std::vector<float>& v) override { put(n, v); }
  void field(const char* n, std::vector<SpritePtr>& v) override {
    json a = json::array();
    // Empty slots become null entries, which keeps later sprites at their own index.
    for (const auto& s : v) a.push_back(s ? json(s->name) : json());
    put(n, a);
  }
  // Component references and handles arrive here too: the FieldBinder templates turn them into
  // their GameObject, and leaving `v` unchanged keeps the reference as it was.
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
    // Set even when the value is null, so a field that exists but is unset differs from an unknown
    // name.
    found = true;
    out[n] = std::move(v);
  }
  const std::string* only_;
};

}  // namespace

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
    // Added outside fields(), so fieldToJson() does not get the wiring from here.
    writer.out["onClick"] = wiring;
  }
  return writer.out;
}

std::optional<json> fieldToJson(Component& component, const std::string& field) {
  JsonWriter writer(&field);
  component.fields(writer);
  // No value means no field of that name was listed; a listed null reference returns JSON null
  // instead.
  if (!writer.found) return std::nullopt;
  return writer.out[field];
}

}  // namespace engine
