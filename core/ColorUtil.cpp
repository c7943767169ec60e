/*
 * Converts between float colours and hex text, and applies colour sets to buttons and images.
 * Parsing strips the prefixes, checks the length, then reads digit pairs, with -1 marking a bad
 * digit up to the final check. The button setters all end in setColorsToButton(), which holds the
 * null check and re-applies the tint.
 */
#include "core/ColorUtil.h"

#include <cmath>
#include <cstdio>

#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Image.h"

namespace valomir {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One byte from two hex digits, -1 when either is not a hex digit.
int hexByte(std::string_view s, std::size_t at) {
  int hi = hexDigit(s[at]);
  int lo = hexDigit(s[at + 1]);
  if (hi < 0 || lo < 0) return -1;
  return hi * 16 + lo;
}

// Like a 32-bit colour conversion: the channel scaled to a byte and clamped.
int toByte(float channel) {
  // Rounds to the nearest byte: 0.5 gives 127.5, which becomes 128, or "80" in hex. The clamping
  // below matters because lowered() can return channels under 0.
  float scaled = std::round(channel * 255.0f);
  if (!(scaled >= 0.0f)) return 0;  // negative or NaN
  if (scaled > 255.0f) return 255;
  return static_cast<int>(scaled);
}

// `what` must not be empty, or the index would stop advancing. Near the end of the text substr()
// returns a shorter piece, which simply fails to match.
std::string removeAll(std::string_view text, std::string_view what) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, what.size()) == what) {
      i += what.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::string ColorUtil::colorToHex(engine::Color color) {
  // Six digits and the terminating zero fit because toByte() keeps each channel within two hex
  // digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", toByte(color.r), toByte(color.g), toByte(color.b));
  return buf;
}

std::optional<engine::Color> ColorUtil::hexToColor(std::string_view hex) {
  std::string digits = removeAll(removeAll(hex, "0x"), "#");
  // Guards the reads at positions 0 to 5 below, as hexByte() does no bounds check.
  if (digits.size() < 6) {
    Logs::error("hexToColor: not a colour: \"" + std::string(hex) + "\"");
    return std::nullopt;
  }
  int r = hexByte(digits, 0), g = hexByte(digits, 2), b = hexByte(digits, 4);
  // With seven digits the last one is ignored and alpha stays 255. "#FF800080" gives red 1, green
  // 128/255, blue 0 and alpha 128/255.
  int a = digits.size() == 8 ? hexByte(digits, 6) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) {
    Logs::error("hexToColor: not a colour: \"" + std::string(hex) + "\"");
    return std::nullopt;
  }
  return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void ColorUtil::setColorToButton(std::string_view colorHex, engine::Button* button) {
  if (auto color = hexToColor(colorHex)) setColorToButton(*color, button);
}

void ColorUtil::setColorToButton(engine::Color color, engine::Button* button) {
  // A grey of 0.5 becomes 0.46 when highlighted and 0.28 when pressed; a disabled button looks
  // like a normal one.
  setColorsToButton(color, lowered(color, 0.04f), lowered(color, 0.22f), color, button);
}

void ColorUtil::setColorsToButton(engine::Color normal, engine::Color highlighted,
                                  engine::Color pressed, engine::Color disabled,
                                  engine::Button* button) {
  if (!button) return;
  button->normalColor = normal;
  button->highlightedColor = highlighted;
  button->pressedColor = pressed;
  button->disabledColor = disabled;
  // The tint shows the colour of the current state; setting the state it already has
  // changes nothing, so the tint is re-applied through its target.
  button->setTargetGraphic(button->targetGraphic());
}

void ColorUtil::setButtonTransparent(engine::Button* button) {
  engine::Color clearWhite{1, 1, 1, 0};
  setColorsToButton(clearWhite, clearWhite, clearWhite, clearWhite, button);
}

void ColorUtil::setImageTransparent(engine::Image* image) {
  if (image) image->setColor({1, 1, 1, 0});
}

void ColorUtil::setImageVisible(engine::Image* image) {
  if (image) image->setColor({1, 1, 1, 1});
}

engine::Color ColorUtil::lowered(engine::Color color, float d) {
  return {color.r - d, color.g - d, color.b - d, color.a};
}

}  // namespace valomir
