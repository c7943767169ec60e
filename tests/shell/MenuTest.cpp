// The drop-down menu: jumps and glides between its places, its six entries, closing it.
#include <string>

#include "engine/Button.h"
#include "shell/ButtonDropdown.h"
#include "tests/shell/ShellWorld.h"

namespace {

using valomir::ButtonDropdown;

// A screen with the menu and an About dialog (so that the About entry has something to open).
std::string menuScene(bool glide, float delay = 0, bool withAllEntries = true) {
  auto entry = [](const char* name) {
    return std::string(R"({"name": ")") + name +
           R"(", "size": [300, 80], "components": [{"type": "Image"}, {"type": "Button"}],
               "children": [{"name": "Label", "components": [{"type": "Text"}]}]})";
  };
  std::string entries = entry("ButtonShare") + "," + entry("ButtonRate") + "," +
                        entry("ButtonSendMail") + "," + entry("ButtonMyAPPs") + "," +
                        entry("ButtonAbout");
  if (withAllEntries) entries += "," + entry("ButtonLanguage");
  return R"({"objects": [{"name": "Canvas", "size": [720, 1280], "children": [
      {"name": "Menu", "position": [200, 600, 0], "components": [
         {"type": "ButtonDropdown", "panelDropdown": "Canvas/Menu/VerticalLayout",
          "isMoviment": )" +
         std::string(glide ? "true" : "false") + R"(, "delay": )" + std::to_string(delay) +
         R"(}],
       "children": [
         {"name": "ButtonMenu", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "Canvas/Menu", "component": "ButtonDropdown", "method": "MovePanel"}]}]},
         {"name": "VerticalLayout", "position": [12, 300, 0], "size": [320, 600],
          "children": [)" +
         entries + R"(]}]},
      {"name": "DialogAbout", "children": [
         {"name": "Body", "active": false, "components": [{"type": "Image"}]}]}]}]})";
}

class Menu : public shellworld::World {
 protected:
  ButtonDropdown& menu() { return *get<ButtonDropdown>("Canvas/Menu"); }
  engine::Vec3 panel() { return obj("Canvas/Menu/VerticalLayout").transform().localPosition; }
  // Runs one frame of exactly one fixed step.
  void step() { eng->frame(engine::Engine::kFixedStep); }
};

TEST_F(Menu, WithoutGlideItJumpsBetweenItsPlaces) {
  open("Menu", menuScene(false));
  // At start the panel is put at its closed place, its own x kept.
  EXPECT_EQ(panel(), (engine::Vec3{12, 55, 0}));
  EXPECT_TRUE(menu().isOpen);
  EXPECT_EQ(menu().upPos, (engine::Vec2{12, 55}));
  EXPECT_EQ(menu().downPos, (engine::Vec2{12, -725}));
  click("Canvas/Menu/ButtonMenu");
  EXPECT_EQ(panel(), (engine::Vec3{12, -725, 0}));
  EXPECT_FALSE(menu().isOpen);
  run(1);
  EXPECT_EQ(panel(), (engine::Vec3{12, -725, 0}));  // no drift without the glide
  click("Canvas/Menu/ButtonMenu");
  EXPECT_EQ(panel(), (engine::Vec3{12, 55, 0}));
  EXPECT_TRUE(menu().isOpen);
}

TEST_F(Menu, WithGlideItSlidesAtMostFiftyUnitsAStepAndStopsOnItsPlace) {
  open("Menu", menuScene(true));
  // The glide leaves the panel where the screen put it until the first move.
  EXPECT_EQ(panel().y, 300);
  click("Canvas/Menu/ButtonMenu");
  EXPECT_EQ(panel().y, 55);  // put at the place it leaves from
  EXPECT_FALSE(menu().move);
  step();  // the routine waits one frame (delay 0), then the glide is armed
  EXPECT_TRUE(menu().move);
  float last = panel().y;
  int steps = 0;
  while (panel().y != -725 && steps < 200) {
    step();
    const float y = panel().y;
    EXPECT_LE(last - y, 50.0f + 1e-3f) << "step " << steps;
    EXPECT_GE(y, -725.0f) << "overshoot at step " << steps;
    EXPECT_LE(y, last) << "went back at step " << steps;
    last = y;
    ++steps;
  }
  EXPECT_EQ(panel().y, -725);
  EXPECT_EQ(panel().x, 12);
  // 780 units at just under 50 a step: at least 16 steps, and it settles soon after.
  EXPECT_GE(steps, 16);
  EXPECT_LE(steps, 40);
  // Closing glides back up the same way.
  click("Canvas/Menu/ButtonMenu");
  EXPECT_EQ(panel().y, -725);
  run(2);
  EXPECT_EQ(panel().y, 55);
}

TEST_F(Menu, TheGlideWaitsItsDelay) {
  open("Menu", menuScene(true, 0.3f));
  click("Canvas/Menu/ButtonMenu");
  run(0.28);
  EXPECT_FALSE(menu().move);
  EXPECT_EQ(panel().y, 55);
  run(0.06);
  EXPECT_TRUE(menu().move);
  run(0.1);
  EXPECT_LT(panel().y, 55);
}

TEST_F(Menu, CloseMenuWithGlideToggles) {
  open("Menu", menuScene(true));
  ASSERT_TRUE(menu().isOpen);  // closed
  menu().closeMenu();          // a close on a closed menu opens it
  EXPECT_FALSE(menu().isOpen);
  run(2);
  EXPECT_EQ(panel().y, -725);
  menu().closeMenu();
  run(2);
  EXPECT_EQ(panel().y, 55);
}

TEST_F(Menu, CloseMenuWithoutGlideHidesThePanelAndTheMenuStillOpens) {
  open("Menu", menuScene(false));
  click("Canvas/Menu/ButtonMenu");
  ASSERT_FALSE(menu().isOpen);
  menu().closeMenu();
  EXPECT_FALSE(obj("Canvas/Menu/VerticalLayout").activeSelf());
  EXPECT_TRUE(menu().isOpen);
  click("Canvas/Menu/ButtonMenu");
  EXPECT_TRUE(obj("Canvas/Menu/VerticalLayout").activeSelf());
  EXPECT_EQ(panel().y, -725);
}

TEST_F(Menu, EntriesAreTitledAndCloseTheMenuBeforeTheirAction) {
  open("Menu", menuScene(false));
  const std::pair<const char*, const char*> titles[] = {
      {"ButtonShare", "Share"},     {"ButtonRate", "Rate now"}, {"ButtonSendMail", "Report a bug"},
      {"ButtonMyAPPs", "My games"}, {"ButtonAbout", "About"},   {"ButtonLanguage", "Language"}};
  for (const auto& [name, title] : titles)
    EXPECT_EQ(textAt(std::string("Canvas/Menu/VerticalLayout/") + name), title) << name;
  EXPECT_NE(menu().ButtonShare, nullptr);
  EXPECT_NE(menu().ButtonLanguage, nullptr);

  click("Canvas/Menu/ButtonMenu");
  click("Canvas/Menu/VerticalLayout/ButtonAbout");
  EXPECT_TRUE(menu().isOpen);  // closed again
  EXPECT_EQ(panel().y, 55);
  EXPECT_TRUE(obj("Canvas/DialogAbout/Body").activeSelf());

  click("Canvas/Menu/ButtonMenu");
  click("Canvas/Menu/VerticalLayout/ButtonShare");
  EXPECT_TRUE(menu().isOpen);
  EXPECT_NE(os.clip.find("play.google.com"), std::string::npos);  // the share text's link

  click("Canvas/Menu/ButtonMenu");
  click("Canvas/Menu/VerticalLayout/ButtonMyAPPs");
  ASSERT_FALSE(os.opened.empty());
  EXPECT_NE(os.opened.back().find("Lumor"), std::string::npos);
}

TEST_F(Menu, AMissingEntryIsLeftOutAndTheOthersWork) {
  open("Menu", menuScene(false, 0, false));
  EXPECT_EQ(menu().ButtonLanguage, nullptr);
  EXPECT_NE(menu().ButtonAbout, nullptr);
  click("Canvas/Menu/ButtonMenu");
  click("Canvas/Menu/VerticalLayout/ButtonRate");
  EXPECT_TRUE(menu().isOpen);
  ASSERT_EQ(os.opened.size(), 1u);
  EXPECT_NE(os.opened[0].find("Lumor%20Games"), std::string::npos) << os.opened[0];
}

}  // namespace
