// A text widget: UTF-8 text drawn with a font of the assets inside its rect.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Component {
 public:
  const char* typeName() const override { return "Text"; }
  void fields(FieldBinder& f) override;  // text, font, fontSize, color, align, valign, wrap, bold

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  float fontSize() const { return fontSize_; }
  void setFontSize(float s);
  Color color() const { return color_; }
  void setColor(Color c);
  HAlign align() const { return align_; }
  VAlign valign() const { return valign_; }
  bool wrap() const { return wrap_; }
  bool bold() const { return bold_; }
  // Font resource name ("DejaVuSans"); bold picks the "-Bold" face.
  const std::string& font() const { return font_; }

 private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  float fontSize_ = 32;
  Color color_ = Color::black();
  HAlign align_ = HAlign::Center;
  VAlign valign_ = VAlign::Middle;
  bool wrap_ = true;
  bool bold_ = false;
};

}  // namespace engine
