// Internal to the engine: a field binder that ignores everything. The binders that look for
// one thing (a named method, fields to JSON) override only what they need.
#pragma once

#include "engine/FieldBinder.h"

namespace engine {

class NullBinder : public FieldBinder {
 public:
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, bool&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Vec3&) override {}
  void field(const char*, Color&) override {}
  void field(const char*, SpritePtr&) override {}
  void field(const char*, SoundPtr&) override {}
  void field(const char*, std::vector<std::string>&) override {}
  void field(const char*, std::vector<int>&) override {}
  void field(const char*, std::vector<SpritePtr>&) override {}
  void field(const char*, GameObject*&) override {}
  void field(const char*, std::vector<GameObject*>&) override {}
  void field(const char*, std::vector<float>&) override {}
  void method(const char*, std::function<void(const std::string&)>) override {}
  using FieldBinder::field;

 protected:
  void missingComponent(const char*, const char*) override {}
};

}  // namespace engine
