// Reads its text widget aloud (when speech is on) each time the text changes to something
// new: the product's title on the question screen.
#pragma once

#include <string>

#include "engine/Component.h"

namespace valomir {

class SpeakText : public engine::Component {
 public:
  const char* typeName() const override { return "SpeakText"; }
  // Forgets the last text read, so a screen shown again reads it again.
  void onEnable() override;
  // Reads a changed text.
  void update(float deltaTime) override;

 private:
  std::string last_;
};

}  // namespace valomir
