// A simple animation player: named clips of position, scale and alpha tweens, defined in
// the scene file:
//   {"type": "Animation", "playOnEnable": "show",
//    "clips": {"show": {"duration": 0.4, "loop": false,
//                        "tracks": [{"property": "scale", "from": [0,0,0], "to": [1,1,1]},
//                                   {"property": "alpha", "from": 0, "to": 1}]}}}
// Tracks ease linearly from `from` to `to` over the clip's duration in game time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct AnimationTrack {
  enum class Property { Position, Scale, Alpha } property = Property::Scale;
  Vec3 from, to;  // alpha uses x
};

struct AnimationClip {
  float duration = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

class Animation : public Component {
 public:
  const char* typeName() const override { return "Animation"; }
  // playOnEnable; the clips are read by the scene loader, which knows this component.
  void fields(FieldBinder& f) override;
  void onEnable() override;
  void update(float dt) override;

  // Starts a clip from its beginning; unknown names are logged and ignored.
  void play(const std::string& clip);
  void stop();
  bool isPlaying() const { return !current_.empty(); }
  const std::string& current() const { return current_; }
  std::map<std::string, AnimationClip>& clips() { return clips_; }

 private:
  void applyAt(const AnimationClip& clip, float t);
  std::map<std::string, AnimationClip> clips_;
  std::string playOnEnable_;
  std::string current_;
  float elapsed_ = 0;
};

}  // namespace engine
