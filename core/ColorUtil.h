// Colour helpers shared by several screens: hexadecimal colour texts from settings and
// fields, and a consistent set of button colour states derived from one base colour.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace valomir {

class ColorUtil {
 public:
  // Red, green and blue as 32-bit colour bytes, two upper-case hex digits each ("FF8000");
  // alpha is dropped.
  static std::string colorToHex(engine::Color color);
  // "RRGGBB" or "RRGGBBAA", with any "#" and "0x" removed first; alpha 255 unless exactly
  // eight digits remain. Refuses (error log line, nullopt) fewer than six hex digits or any
  // non-hex digit among the ones read.
  static std::optional<engine::Color> hexToColor(std::string_view hex);
  // setColorToButton(hexToColor(colorHex), button); a refused text changes nothing.
  static void setColorToButton(std::string_view colorHex, engine::Button* button);
  // normal = colour, highlighted = colour lowered by 0.04, pressed = lowered by 0.22,
  // disabled = colour (lowering subtracts from red, green and blue, unclamped).
  static void setColorToButton(engine::Color color, engine::Button* button);
  // Sets the four colour states; a null button is ignored.
  static void setColorsToButton(engine::Color normal, engine::Color highlighted,
                                engine::Color pressed, engine::Color disabled,
                                engine::Button* button);
  // All four states white with alpha 0.
  static void setButtonTransparent(engine::Button* button);
  // White with alpha 0.
  static void setImageTransparent(engine::Image* image);
  // White with alpha 1.
  static void setImageVisible(engine::Image* image);
  // The colour with d subtracted from red, green and blue (alpha kept, no clamping).
  static engine::Color lowered(engine::Color color, float d);
};

}  // namespace valomir
