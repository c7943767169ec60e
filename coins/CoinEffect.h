// One flying coin: made from the coin template, it flies in a straight line from where it
// starts to the coin counter in timeTakenDuringLerp seconds of game time, moved at the
// fixed steps, and credits one coin to the wallet as it lands.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace valomir {

class CoinEffect : public engine::Component {
 public:
  // Flight time in seconds; its creator may change it before the flight starts.
  float timeTakenDuringLerp = 0.2f;
  // The coin is in flight.
  bool isLerping = false;
  // Canvas position where the flight starts (the coin's own when it starts).
  engine::Vec3 _startPosition;
  // Canvas position where the flight ends (the target's when it starts; not followed later).
  engine::Vec3 _endPosition;
  // The coin counter icon the coin flies to.
  engine::Handle<engine::GameObject> target;
  // Game time when the flight started.
  double _timeStartedLerping = 0;
  // The bundle's label, counted down by one when this coin starts.
  engine::Handle<engine::Text> textDown;

  const char* typeName() const override { return "CoinEffect"; }
  // Fields: timeTakenDuringLerp, isLerping, target, textDown, _startPosition, _endPosition.
  void fields(engine::FieldBinder& f) override;
  // Starts the flight and counts the label down.
  void StartLerping();
  // Moves the coin; lands it (one coin credited, the coin removed) when its time is up.
  void fixedUpdate(float fixedDeltaTime) override;

  // The label after one more coin left: "+N" becomes "+(N-1)", "+1" the empty text;
  // a label that holds no number stays as it is.
  static std::string countDown(const std::string& label);
  // The canvas position of an object's centre.
  static engine::Vec3 worldPosition(const engine::GameObject& object);
  // Moves an object so that its centre lies at a canvas position.
  static void setWorldPosition(engine::GameObject& object, engine::Vec3 position);
};

}  // namespace valomir
