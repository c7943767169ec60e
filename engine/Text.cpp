// The text widget's state; drawing it is the renderer's job.
#include "engine/Text.h"

#include "engine/FieldBinder.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// These names must match the ones fields() compares against, since fields() sends the current name
// through that same parsing. The default branch covers Center.
const char* alignName(HAlign a) {
  switch (a) {
    case HAlign::Left:
      return "left";
    case HAlign::Right:
      return "right";
    default:
      return "center";
  }
}

const char* valignName(VAlign a) {
  switch (a) {
    case VAlign::Top:
      return "top";
    case VAlign::Bottom:
      return "bottom";
    default:
      return "middle";
  }
}

}  // namespace

// Both alignments pass through the binder as names: the current value goes in as a string, and
// whatever the string holds afterwards is parsed back. A string the binder leaves alone therefore
// yields the same value again.
void Text::fields(FieldBinder& f) {
  f.field("text", text_);
  f.field("font", font_);
  f.field("fontSize", fontSize_);
  f.field("color", color_);
  std::string align = alignName(align_);
  f.field("align", align);
  // An unknown name such as "centre" is reported and align_ keeps its previous value.
  if (align == "left")
    align_ = HAlign::Left;
  else if (align == "center")
    align_ = HAlign::Center;
  else if (align == "right")
    align_ = HAlign::Right;
  else
    f.invalid("align", "unknown alignment '" + align + "' (left, center or right)");
  std::string valign = valignName(valign_);
  f.field("valign", valign);
  if (valign == "top")
    valign_ = VAlign::Top;
  else if (valign == "middle")
    valign_ = VAlign::Middle;
  else if (valign == "bottom")
    valign_ = VAlign::Bottom;
  else
    f.invalid("valign", "unknown alignment '" + valign + "' (top, middle or bottom)");
  f.field("wrap", wrap_);
  f.field("bold", bold_);
}

// An equal text returns before markDirty(), so repeating the same value causes no needless dirty
// mark.
void Text::setText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  gameObject().markDirty();
}

void Text::setFontSize(float s) {
  if (s == fontSize_) return;
  fontSize_ = s;
  gameObject().markDirty();
}

void Text::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  gameObject().markDirty();
}

}  // namespace engine
