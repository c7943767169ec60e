// The question clock: a count-down in whole seconds that sits on the game controller's
// object. The controller starts it when a question is shown and pauses it when the answer
// is submitted; the points rule asks how many whole seconds it ran. It can show the time
// left as a text and a shrinking bar, and run an action once when the time is over, but
// the game scenes switch the display off and register no action.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace valomir {

class Timer : public engine::Component {
 public:
  // Whole minutes; never changed by the clock but counted in the elapsed time (expected 0).
  float minutes = 0;
  // Whole seconds left; -1 once the time is over.
  float seconds = 0;
  // What is left of the current second, in hundredths (100 down to 0).
  float miliseconds = 0;
  // The time has run out.
  bool isTimeFinish = false;
  // The clock is paused (it is, until the first startTime).
  bool isPauseTime = true;
  // Full time of one question in seconds (at least 1).
  int timeSeconds = 200;
  // Display of the seconds left; may be absent.
  engine::Handle<engine::Text> textTime;
  // Bar filled with the share of time left; may be absent.
  engine::Handle<engine::Image> timeBar;
  // The bar has not yet turned to the warning colour.
  bool changecolor = true;
  // Warning colour of the bar, hexadecimal RGB.
  std::string redColor = "FF7676";
  // The display is on.
  bool isUPDateTExtOrImage = true;
  // Action run once when the time is over; none in the game.
  std::function<void()> callback;
  // The end-of-time action has been run.
  bool enterFinish = false;

  // Delay between startTime and the moment the clock starts running, in seconds.
  static constexpr float kStartDelay = 0.2f;

  // resetTime, then lets the clock run kStartDelay seconds later.
  void startTime();
  // Back to the full time with the end-of-time state cleared; the pause state is kept.
  void resetTime();
  // Freezes the clock (and drops a start that is still waiting).
  void pause();
  // Whole seconds the clock has run: timeSeconds - (seconds + minutes x 60), truncated.
  int getSecondsPlayed() const;
  // Registers the end-of-time action.
  void setCallback(std::function<void()> action);

  const char* typeName() const override { return "Timer"; }
  // minutes, seconds, miliseconds, isTimeFinish, isPauseTime, timeSeconds, textTime,
  // timeBar, changecolor, redColor, isUPDateTExtOrImage, enterFinish.
  void fields(engine::FieldBinder& f) override;
  // Counts the frame down and checks for the end of the time.
  void update(float deltaTime) override;

 private:
  // Shows the seconds and the bar, or clears them when the display is off.
  void refreshDisplay();
  // Waits kStartDelay seconds, then lets the clock run.
  engine::Task runAfterDelay();
};

}  // namespace valomir
