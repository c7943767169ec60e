// Scene and template files to object trees, in two passes: first every object and
// component is created (so that references may point forward), then every component's
// fields are bound from the file (SceneFields.cpp), with a button's click wiring
// (SceneWiring.cpp) and an animation's clips (SceneClips.cpp). Any error refuses the whole
// file; nothing reaches the caller's root. Fields back to JSON: FieldJson.cpp.
#include "engine/SceneLoader.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/NullBinder.h"
#include "engine/SceneFields.h"

namespace engine {

using nlohmann::json;

// The name in file leads and the non-empty parts follow in fixed order. With file "menu", no
// object, field "objects" and message "bad", the result is "menu: objects: bad".
std::string LoadError::describe() const {
  std::string out = file;
  for (const std::string* part : {&object, &field, &message}) {
    if (part->empty()) continue;
    // The separator goes in only once there is text before it, so an empty file name does not
    // leave a leading ": ".
    if (!out.empty()) out += ": ";
    out += *part;
  }
  return out;
}

namespace sceneload {
namespace {

// One Builder serves one build. It keeps references to the file name and holder, and its pending
// list points into the JSON document, so all of these must outlive it. It is also the BuildSite
// through which each JsonReader refuses the file, warns and resolves paths.
class Builder : public BuildSite {
 public:
  Builder(const std::string& file, const ComponentRegistry& registry, Resources& resources,
          Log* log, GameObject& holder)
      : file_(file), registry_(registry), resources_(resources), log_(log), holder_(holder) {}

  // The exception carries its own copies of the strings, so the error survives the unwinding that
  // destroys the Builder.
  [[noreturn]] void fail(const std::string& object, const std::string& field,
                         const std::string& message) override {
    throw Refused{LoadError{file_, object, field, message}};
  }
  // Warnings take the same form as errors but do not stop the build. Without a log they are
  // dropped.
  void warn(const std::string& object, const std::string& field,
            const std::string& message) override {
    if (log_) log_->warn("scene " + LoadError{file_, object, field, message}.describe());
  }

  // The order matters: the whole tree must exist before the first bind, because a field or click
  // entry may name an object that comes later in the file.
  void document(const json& doc) {
    if (!doc.is_object()) fail("", "", "expected a JSON object with \"objects\"");
    for (const auto& [key, value] : doc.items())
      if (key != "objects") fail("", key, "unknown key");
    auto it = doc.find("objects");
    if (it == doc.end() || !it->is_array()) fail("", "objects", "expected an array of objects");
    objects(*it, holder_, 0);
    // Every picture the fields name is decoded first, several at a time, and held until
    // the fields are bound: binding then finds each one ready.
    const std::vector<SpritePtr> pictures = resources_.sprites(spriteNames());
    for (Pending& p : pending_) bind(p);
  }

  Resources& resources() override { return resources_; }
  GameObject& holder() override { return holder_; }

 private:
  // A component waiting for the second pass. The component belongs to its object in the holder's
  // tree and spec points into the caller's document, so neither may be removed or changed before
  // bind() has run.
  struct Pending {
    Component* component;
    const json* spec;
    std::string objectPath;
  };

  // Reads number arrays for an object's own keys, which have no JsonReader. Both bounds are
  // inclusive: 2 and 3 accept [1,2] and [1,2,3], and anything else is refused as not "2 or 3
  // numbers".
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
    // Top objects have depth 0 and each "children" level adds one, so depth 64 is accepted and 65
    // refused. This bounds the mutual recursion of objects() and object().
    if (depth > kMaxDepth) fail(parent.path(), "children", "objects nested too deep");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& spec = list[i];
      std::string where = parent.path();
      // Until an entry has a valid name its errors use its zero-based position: the third child of
      // Canvas is "Canvas/[2]", the first top object "[0]".
      std::string anonymous = (where.empty() ? "" : where + "/") + "[" + std::to_string(i) + "]";
      if (!spec.is_object())
        fail(anonymous, "", std::string("expected an object, got ") + jsonKind(spec));
      auto nameIt = spec.find("name");
      if (nameIt == spec.end()) fail(anonymous, "name", "missing");
      if (!nameIt->is_string() || nameIt->get<std::string>().empty())
        fail(anonymous, "name", "expected a non-empty string");
      std::string name = nameIt->get<std::string>();
      // Slashes separate the names in an object path, so a name containing one would make
      // references ambiguous.
      if (name.find('/') != std::string::npos)
        fail(anonymous, "name", "'" + name + "' contains a slash");
      // The object is attached to its parent before its keys are read, so that path() already
      // gives the full path for error messages.
      GameObject& o = parent.addChild(name);
      object(spec, o, depth);
    }
  }

  void object(const json& spec, GameObject& o, int depth) {
    std::string path = o.path();
    RectTransform& t = o.transform();
    // Keys that are absent leave the object's existing values alone. Components and children are
    // only checked for being arrays here; they are built after the loop, components first,
    // whatever the order of the keys.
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
        // A two-number position gets z 0: [10,20] becomes (10,20,0).
        t.localPosition = {xs[0], xs[1], xs.size() > 2 ? xs[2] : 0.0f};
      } else if (key == "size") {
        auto xs = vec(*this, path, k, v, 2, 2);
        t.size = {xs[0], xs[1]};
      } else if (key == "scale") {
        // A single number scales all three axes, so 2 gives (2,2,2), while [2,3] gives (2,3,1).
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
        // An exception from creating the component becomes a refusal that names the object and
        // type. A null result is handled separately, as an unknown type.
        try {
          made = registry_.create(typeName);
        } catch (const std::exception& e) {
          fail(path, typeName, std::string("could not be created: ") + e.what());
        }
        if (!made) fail(path, "type", "unknown component type '" + typeName + "'");
        Component& added = o.addComponent(std::move(made));
        // The switch is applied in this first pass, before any field is bound; rejectUnknown()
        // therefore skips "enabled" as well as "type".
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

  // The names that the sprite fields of the pending components give, in file order. A
  // value of the wrong type is left for the binding to refuse.
  std::vector<std::string> spriteNames() {
    // Runs a component's own fields() list to learn which keys hold sprites, without setting any
    // field. The using declaration keeps the other overloads visible, which the two declared here
    // would otherwise hide.
    class Collector : public NullBinder {
     public:
      Collector(const json& spec, std::vector<std::string>& out) : spec_(spec), out_(out) {}
      using NullBinder::field;
      void field(const char* n, SpritePtr&) override {
        if (auto it = spec_.find(n); it != spec_.end()) add(*it);
      }
      void field(const char* n, std::vector<SpritePtr>&) override {
        if (auto it = spec_.find(n); it != spec_.end() && it->is_array())
          for (const json& e : *it) add(e);
      }

     private:
      void add(const json& j) {
        if (j.is_string()) out_.push_back(j.get<std::string>());
      }
      const json& spec_;
      std::vector<std::string>& out_;
    };
    std::vector<std::string> names;
    for (Pending& p : pending_) {
      Collector collect(*p.spec, names);
      // A throw ends the collecting for this component only. Names gathered so far are kept, and
      // binding still asks for each sprite by name.
      try {
        p.component->fields(collect);
      } catch (const std::exception&) {
        // The binding calls the same fields again and reports what went wrong.
      }
    }
    return names;
  }

  // The reader notes each key that fields() asks for, so rejectUnknown() must come last; called
  // earlier, it would refuse valid keys.
  void bind(Pending& p) {
    Component& c = *p.component;
    JsonReader reader(*this, c, *p.spec, p.objectPath);
    try {
      c.fields(reader);
    } catch (const Refused&) {
      // A refusal already names its object and field, so it passes unchanged; other exceptions are
      // given the object path and component type below.
      throw;
    } catch (const std::exception& e) {
      fail(p.objectPath, c.typeName(), std::string("fields failed: ") + e.what());
    }
    // Click wiring and clips are read outside fields(), so their keys are passed to
    // rejectUnknown() as known. On other component types these keys are refused unless fields()
    // asks for them.
    if (auto* button = dynamic_cast<Button*>(&c)) {
      if (auto it = p.spec->find("onClick"); it != p.spec->end())
        readClickWiring(reader, *button, *it, holder_);
      reader.rejectUnknown({"onClick"});
    } else if (auto* animation = dynamic_cast<Animation*>(&c)) {
      if (auto it = p.spec->find("clips"); it != p.spec->end()) readClips(reader, *animation, *it);
      reader.rejectUnknown({"clips"});
    } else {
      reader.rejectUnknown({});
    }
  }

  const std::string& file_;
  const ComponentRegistry& registry_;
  Resources& resources_;
  Log* log_;
  GameObject& holder_;
  std::vector<Pending> pending_;
};

}  // namespace
}  // namespace sceneload

using sceneload::Builder;
using sceneload::Refused;

std::optional<LoadError> SceneLoader::build(const std::string& name, const json& doc,
                                            GameObject& root) {
  // Declared outside the try block so that the finished tree outlives the Builder. On an error
  // return it is destroyed along with everything built so far.
  GameObject holder("", nullptr);  // parentless and outside any scene: nothing is live
  try {
    Builder builder(name, registry_, resources_, log_, holder);
    builder.document(doc);
  } catch (const Refused& r) {
    return r.error;
  } catch (const std::exception& e) {
    return LoadError{name, "", "", e.what()};
  }
  // Reached only after every component is bound. Releasing a child shortens the list, so taking
  // the front each time hands the objects over in order and ends the loop.
  while (!holder.children().empty())
    root.adoptChild(holder.releaseChild(holder.children().front().get()));
  return std::nullopt;
}

std::optional<LoadError> SceneLoader::buildByName(const std::string& name, GameObject& root) {
  std::optional<std::string> text = resources_.sceneFile(name);
  if (!text) return LoadError{name, "", "", "no such scene or template"};
  json doc;
  // Parsing throws on bad syntax. Catching it here gives the message its prefix and returns before
  // build() can touch the root.
  try {
    doc = json::parse(*text);
  } catch (const std::exception& e) {
    return LoadError{name, "", "", std::string("malformed JSON: ") + e.what()};
  }
  return build(name, doc, root);
}

}  // namespace engine
