// What the high-contrast swap changed on one object: for each colour it replaced, the
// colour the object had and the one it was given (and likewise for its picture), so that
// turning the switch off puts back exactly the object's own look. It lives and dies with the object
// it describes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace valomir {

class HighContrastMemo : public engine::Component {
 public:
  // The colours of an object that the swap looks at.
  enum Slot : std::size_t {
    kImage,
    kText,
    kButtonNormal,
    kButtonHighlighted,
    kButtonPressed,
    kButtonDisabled,
    kCamera,
    kSlotCount
  };
  // One replaced colour: what the object had, and what it was given.
  struct Swap {
    engine::Color original;
    engine::Color swapped;
  };

  const char* typeName() const override { return "HighContrastMemo"; }

  // The replaced colours, by slot; empty where the swap left the colour alone.
  std::array<std::optional<Swap>, kSlotCount> swaps;
  // The replaced picture of the object's Image: what it had, and what it was given.
  engine::SpritePtr originalPicture;
  engine::SpritePtr swappedPicture;
  // Whether the swap gave the object's plain panel its outline.
  bool outlined = false;
};

}  // namespace valomir
