// A switch of the menu: a button that turns one stored setting on and off, titled after its
// state (tagOn while on, tagOff while off). Each setting derives from it and says how its
// switch is read and stored.
#pragma once

#include <string>

#include "engine/Component.h"

namespace valomir {

class MenuSwitch : public engine::Component {
 public:
  // Title tag while the setting is on, and while it is off.
  std::string tagOn;
  std::string tagOff;

  // Fields: tagOn, tagOff; handler toggle.
  void fields(engine::FieldBinder& f) override;
  // Wires the button and shows the stored state.
  void start() override;

  // Flips the stored switch; the screen follows at once.
  void toggle();
  // Shows the stored state on the title.
  void refresh();

 protected:
  MenuSwitch(std::string on, std::string off) : tagOn(std::move(on)), tagOff(std::move(off)) {}
  // The stored switch.
  virtual bool isOn() const = 0;
  virtual void setOn(bool on) = 0;

 private:
  bool wired_ = false;
};

}  // namespace valomir
