// Handles: a reference to an object or a component reads as null once its target is freed
// (at the end of the frame of the destroy request, or with the scene), never before, and a
// slot reused by a newer target does not bring an old handle back. Scene fields bound as
// handles, and the pointer routing that keeps the pressed and hovered buttons as handles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/SceneLoader.h"
#include "engine/Text.h"

namespace enginetest {
namespace {

using engine::Handle;
using engine::ObjectHandle;
using engine::Vec2;

// A component that keeps references across frames, the way screens do.
class Holder : public engine::Component {
 public:
  const char* typeName() const override { return "Holder"; }
  void fields(engine::FieldBinder& f) override {
    f.field("label", label);
    f.field("panel", panel);
    f.field("icons", icons);
    f.field("panels", panels);
  }
  // Writes through the reference every frame; a freed label must simply be skipped.
  void update(float) override {
    if (label) label->setText("frame " + std::to_string(++frames));
  }
  Handle<engine::Text> label;
  ObjectHandle panel;
  std::vector<Handle<engine::Image>> icons;
  std::vector<ObjectHandle> panels;
  int frames = 0;
};

class Handles : public EngineTest {
 protected:
  Handles() { engine->registry().add<Holder>(); }
  // A holder whose fields point at a dialog (a panel with a label, two icons and a button).
  void loadDialog() {
    load("Dialog", R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "Screen", "components": [{"type": "Holder", "label": "Canvas/Dialog/Label",
        "panel": "Canvas/Dialog", "icons": ["Canvas/Dialog/A", "Canvas/Dialog/B"],
        "panels": ["Canvas/Dialog", "Canvas/Other"]}]},
      {"name": "Other"},
      {"name": "Dialog", "size": [720, 1280], "children": [
        {"name": "Label", "components": [{"type": "Text"}]},
        {"name": "A", "components": [{"type": "Image"}]},
        {"name": "B", "components": [{"type": "Image"}]},
        {"name": "OK", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]}
      ]}]}]})");
    holder = obj("Canvas/Screen").getComponent<Holder>();
  }
  Holder* holder = nullptr;
};

TEST_F(Handles, FieldsFromTheSceneFileAreHandlesToTheirTargets) {
  loadDialog();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->label.get(), obj("Canvas/Dialog/Label").getComponent<engine::Text>());
  EXPECT_EQ(holder->panel.get(), &obj("Canvas/Dialog"));
  ASSERT_EQ(holder->icons.size(), 2u);
  EXPECT_EQ(holder->icons[1].get(), obj("Canvas/Dialog/B").getComponent<engine::Image>());
  ASSERT_EQ(holder->panels.size(), 2u);
  EXPECT_EQ(holder->panels[1].get(), &obj("Canvas/Other"));
  // The driver reads the same fields back as paths.
  nlohmann::json fields = engine::fieldsToJson(*holder);
  EXPECT_EQ(fields["label"], "Canvas/Dialog/Label");
  EXPECT_EQ(fields["panels"], nlohmann::json::array({"Canvas/Dialog", "Canvas/Other"}));
}

TEST_F(Handles, AFieldOnAnObjectWithoutTheComponentIsRefused) {
  resources.scenes["Bad"] = R"({"objects": [{"name": "S", "components": [
      {"type": "Holder", "label": "S"}]}]})";
  EXPECT_FALSE(engine->loadSceneNow("Bad"));
  EXPECT_NE(lines("ERROR").front().find("has no Text component"), std::string::npos)
      << lines("ERROR").front();
}

TEST_F(Handles, ADestroyedDialogReadsAsNullOnlyOnceItIsFreed) {
  loadDialog();
  engine::GameObject& dialog = obj("Canvas/Dialog");
  Handle<engine::Button> ok = obj("Canvas/Dialog/OK").getComponent<engine::Button>();
  Handle<engine::Component> okAsComponent = ok;
  engine->frame(0.02);
  EXPECT_EQ(holder->label->text(), "frame 1");

  engine->destroy(dialog);
  // Still there for the rest of the frame: handlers that run after the request may use it.
  EXPECT_TRUE(holder->panel);
  EXPECT_TRUE(ok);
  engine->frame(0.02);  // freed at the end of this frame
  EXPECT_FALSE(holder->panel);
  EXPECT_FALSE(holder->label);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(okAsComponent);
  EXPECT_EQ(holder->panel.get(), nullptr);
  for (const auto& icon : holder->icons) EXPECT_FALSE(icon);
  EXPECT_FALSE(holder->panels[0]);
  EXPECT_TRUE(holder->panels[1]);  // the other panel stays
  // The holder keeps running with the widget gone (the update above already skipped it).
  engine->frame(0.02);
  EXPECT_EQ(holder->frames, 2);
}

TEST_F(Handles, ADestroyedComponentGoesAloneAndItsObjectStays) {
  loadDialog();
  engine::GameObject& labelObject = obj("Canvas/Dialog/Label");
  ObjectHandle object = labelObject;
  engine->destroy(*labelObject.getComponent<engine::Text>());
  engine->frame(0.02);
  EXPECT_FALSE(holder->label);
  EXPECT_TRUE(object);
  EXPECT_EQ(object.get(), &labelObject);
}

TEST_F(Handles, ASceneSwitchEndsEveryHandleIntoTheOldScene) {
  loadDialog();
  Handle<Holder> kept = holder;
  ObjectHandle dialog = obj("Canvas/Dialog");
  load("Empty", R"({"objects": [{"name": "Canvas"}]})");
  EXPECT_FALSE(kept);
  EXPECT_FALSE(dialog);
}

TEST_F(Handles, AReusedSlotDoesNotBringAnOldHandleBack) {
  auto first = std::make_unique<engine::GameObject>("first");
  ObjectHandle old = first.get();
  engine::HandleId oldId = old.id();
  first.reset();
  // Freed slots are reused first, so the next object takes the same slot.
  auto second = std::make_unique<engine::GameObject>("second");
  ASSERT_EQ(second->handleId().slot, oldId.slot);
  EXPECT_NE(second->handleId().generation, oldId.generation);
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_TRUE(ObjectHandle(second.get()));
}

TEST_F(Handles, CopiesComparisonsAndReset) {
  engine::GameObject a("a"), b("b");
  ObjectHandle ha = a, copy = ha, hb = &b, none;
  EXPECT_TRUE(copy == ha);
  EXPECT_FALSE(ha == hb);
  EXPECT_TRUE(ha == &a);
  EXPECT_TRUE(none == nullptr);
  EXPECT_FALSE(none);
  EXPECT_EQ(&*copy, &a);
  EXPECT_EQ(copy->name(), "a");
  copy.reset();
  EXPECT_FALSE(copy);
  EXPECT_TRUE(ha);
  // Every slot taken is given back: objects and components alike.
  std::size_t before = engine::SlotTable::liveCount();
  {
    engine::GameObject c("c");
    c.add<engine::Text>();
    EXPECT_EQ(engine::SlotTable::liveCount(), before + 2);
  }
  EXPECT_EQ(engine::SlotTable::liveCount(), before);
}

TEST_F(Handles, CallingThroughADeadHandleAbortsWithAMessage) {
  ObjectHandle dead;
  {
    engine::GameObject gone("gone");
    dead = gone;
  }
  EXPECT_DEATH((void)dead->name(), "handle whose target was destroyed");
}

// The dialog's own button closes it; the pointer then moves. The engine still remembered
// the button as hovered: it must see it is gone, not touch freed memory.
TEST_F(Handles, ClosingADialogWithItsOwnButtonThenMovingThePointer) {
  loadDialog();
  engine::GameObject& dialog = obj("Canvas/Dialog");
  obj("Canvas/Dialog/OK").getComponent<engine::Button>()->addListener([&] {
    engine->destroy(dialog);
  });
  engine->pointerDown({0, 0});
  engine->pointerUp({0, 0});  // clicks OK: the dialog goes at the end of the frame
  engine->frame(0.02);
  ASSERT_EQ(engine->scene()->find("Canvas/Dialog"), nullptr);
  engine->pointerMove({5, 5});
  engine->pointerDown({5, 5});
  engine->pointerUp({5, 5});
  engine->frame(0.02);
  EXPECT_EQ(count("ERROR"), 0u) << lines("ERROR").front();
}

// The same with a button pressed (not yet released) when its dialog goes, and a view being
// dragged when its list goes.
TEST_F(Handles, APressAndADragOutliveTheirTargets) {
  load("List", R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
    {"name": "View", "size": [400, 400], "components": [{"type": "ScrollRect",
      "content": "Canvas/View/Content"}], "children": [
      {"name": "Content", "size": [400, 1200], "children": [
        {"name": "Row", "size": [400, 100], "components": [{"type": "Image"}, {"type": "Button"}]}
      ]}]}]}]})");
  engine->pointerDown({0, 0});
  engine->pointerMove({0, 20});  // a drag: the view scrolls
  engine->destroy(obj("Canvas/View"));
  engine->frame(0.02);
  engine->pointerMove({0, 60});
  engine->pointerUp({0, 60});
  load("Dialog2", R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
    {"name": "OK", "size": [200, 100], "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
  engine->pointerDown({0, 0});
  engine->destroy(obj("Canvas/OK"));
  engine->frame(0.02);
  engine->pointerMove({1, 1});
  engine->pointerUp({1, 1});
  EXPECT_EQ(count("ERROR"), 0u) << lines("ERROR").front();
}

}  // namespace
}  // namespace enginetest
