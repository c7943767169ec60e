// An animation's "clips" object: named clips of tracks (position, scale or alpha, from one
// value to another over the clip's duration), read strictly like every other field.
#include "engine/Animation.h"
#include "engine/SceneFields.h"

namespace engine::sceneload {

namespace {

// Builds the clips of an animation from JSON: readClips() makes one AnimationClip per named entry
// and passes each element of its "tracks" to track(), which returns one AnimationTrack. Errors
// from both go through `bad`, which reports them under "clips.<name>". The code after each check
// uses the value as if the check had passed, so `bad` must not return.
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
  // Relies on out.property being set already, since it decides the shape expected. Alpha is a
  // single number stored in x. Two-element vectors get a neutral z: [2, 3] becomes (2, 3, 1) for
  // scale and (2, 3, 0) for position.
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
  // Runs before the values are read, so a misspelt "form" is reported as an unknown key rather
  // than as a missing "from".
  for (const auto& [key, v] : t.items())
    if (key != "property" && key != "from" && key != "to") bad("track: unknown key '" + key + "'");
  out.from = value("from");
  out.to = value("to");
  return out;
}

}  // namespace

void readClips(JsonReader& r, Animation& animation, const json& all) {
  if (!all.is_object()) r.fail("clips", std::string("expected an object, got ") + jsonKind(all));
  for (const auto& [name, spec] : all.items()) {
    std::string at = "clips." + name;
    auto bad = [&](const std::string& m) { r.fail(at.c_str(), m); };
    if (!spec.is_object()) bad(std::string("expected an object, got ") + jsonKind(spec));
    AnimationClip clip;
    for (const auto& [key, v] : spec.items()) {
      if (key == "duration") {
        // The type is tested first because get<float>() on a non-number would throw the JSON
        // library's own error. Zero is accepted, and a clip without this key keeps the default of
        // AnimationClip.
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
    // Stored only once all its keys have been read, replacing any clip the animation already had
    // under that name.
    animation.clips()[name] = std::move(clip);
  }
}

}  // namespace engine::sceneload
