// A component for tests that writes each call it gets into a journal ("a.awake"), can be
// told to throw in one handler, and offers hooks for update and a method for wiring.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldBinder.h"

namespace enginetest {

// The handlers report through note(), which writes the entry and may throw. The counters work
// without a journal, and the settings can come from a scene file or be set by the test.
class Recorder : public engine::Component {
 public:
  // The journal is borrowed and must outlive the component, whose teardown still writes to it.
  // Without one nothing is recorded, but throwIn still works.
  explicit Recorder(std::vector<std::string>* journal = nullptr) : journal(journal) {}
  const char* typeName() const override { return "Recorder"; }
  void fields(engine::FieldBinder& f) override {
    f.field("label", label);
    f.field("throwIn", throwIn);
    f.field("frames", frames);
    f.field("consumeKeys", consumeKeys);
    f.field("target", target);
    f.field("count", count);
    f.method("hit", [this](const std::string& arg) { note("hit:" + arg); });
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update(float /*dt*/) override {
    // Counted before note() can throw, so failed calls are included. The hook comes last and is
    // skipped when note() throws.
    ++updates;
    if (frames) note("update");
    if (onUpdate) onUpdate(*this);
  }
  void fixedUpdate(float dt) override {
    ++fixedUpdates;
    fixedStep = dt;
    if (frames) note("fixedUpdate");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  bool onKey(const engine::KeyEvent& key) override {
    note("key:" + key.key);
    // Returning true keeps the key from the components that come later.
    return consumeKeys;
  }

  void note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
    // The event is the part before the colon, so throwIn "key" matches "key:Escape" as well as
    // "key:Return". Without a colon the whole text is compared.
    std::string event = what.substr(0, what.find(':'));
    if (event == throwIn) throw std::runtime_error("boom in " + what);
  }

  std::vector<std::string>* journal;
  std::string label;
  std::string throwIn;
  bool frames = false;
  bool consumeKeys = false;
  engine::GameObject* target = nullptr;
  int count = 0;
  int updates = 0;
  int fixedUpdates = 0;
  float fixedStep = 0;
  std::function<void(Recorder&)> onUpdate;
};

}  // namespace enginetest
