// The animation player: linear tweens of position, scale and alpha over game time.
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

// Plays one named clip at a time by writing interpolated values straight into its game object.
// play() picks the clip and applies its first frame, update() moves elapsed_ on by dt, and both
// draw through applyAt(). An empty current_ means nothing is playing, so stop() only clears that
// name and the object keeps its last pose.
void Animation::fields(FieldBinder& f) {
  f.field("playOnEnable", playOnEnable_);
}

void Animation::onEnable() {
  if (!playOnEnable_.empty()) play(playOnEnable_);
}

void Animation::play(const std::string& clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    ctx().log->warn("Animation (" + gameObject().path() + "): no clip '" + clip + "'");
    return;
  }
  current_ = clip;
  elapsed_ = 0;
  applyAt(it->second, 0);
  engine().requestRedraw();
}

void Animation::stop() {
  current_.clear();
}

void Animation::update(float dt) {
  if (current_.empty()) return;
  auto it = clips_.find(current_);
  if (it == clips_.end()) {
    current_.clear();
    return;
  }
  const AnimationClip& clip = it->second;
  elapsed_ += dt;
  if (elapsed_ >= clip.duration) {
    // A loop carries the overshoot into its next round: with duration 0.4, an elapsed_ of 0.5
    // wraps to 0.1. Zero duration is kept out because fmod by zero gives NaN.
    if (clip.loop && clip.duration > 0) {
      elapsed_ = std::fmod(elapsed_, clip.duration);
      applyAt(clip, elapsed_);
    } else {
      applyAt(clip, clip.duration);
      current_.clear();
    }
  } else {
    applyAt(clip, elapsed_);
  }
  engine().requestRedraw();
}

void Animation::applyAt(const AnimationClip& clip, float t) {
  // A clip without length counts as finished, so even play() shows its end values.
  float u = clip.duration > 0 ? std::clamp(t / clip.duration, 0.0f, 1.0f) : 1.0f;
  GameObject& o = gameObject();
  for (const AnimationTrack& track : clip.tracks) {
    Vec3 v = track.from + (track.to - track.from) * u;
    switch (track.property) {
      case AnimationTrack::Property::Position:
        o.transform().localPosition = v;
        break;
      case AnimationTrack::Property::Scale:
        o.transform().scale = v;
        break;
      case AnimationTrack::Property::Alpha:
        o.setAlpha(v.x);
        break;
    }
  }
  o.markDirty();
}

}  // namespace engine
