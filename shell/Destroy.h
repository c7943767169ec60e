// Removes itself from its widget (which stays) a number of seconds after it starts.
#pragma once

#include "engine/Component.h"

namespace valomir {

class Destroy : public engine::Component {
 public:
  // Seconds of game time before the component goes.
  float seconds = 0;

  const char* typeName() const override { return "Destroy"; }
  // Fields: seconds.
  void fields(engine::FieldBinder& f) override;
  // Starts the wait.
  void start() override;

 private:
  engine::Task removeLater();
};

}  // namespace valomir
