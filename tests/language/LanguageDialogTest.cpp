// The language dialog and the flag: a press switches every text of the screen at once, tints
// the chosen language's button, re-initialises speech, and every flag follows next frame.
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "language/DialogChangeLanguage.h"
#include "language/FlagChoosser.h"
#include "shell/DialogDefault.h"
#include "tests/shell/ShellWorld.h"

namespace {

using valomir::DialogChangeLanguage;
using valomir::FlagChoosser;

// Builds a screen with texts, flags and a ten-button language dialog, presses the buttons, and
// checks what each press changes and when. The stored code, the visible texts, the button tints
// and the speech calls are read straight after the press; the flags are read after one more frame,
// because they follow the stored code frame by frame. Speech calls are recorded in a list that
// take() returns and empties, so tests clear it before the press they measure. The last tests
// cover the flag table itself and a list that is too short.
const char* kCodes[] = {"ES", "EN", "FR", "PT", "IT", "DE", "CA", "HU", "RU", "NL"};

// The position in this list is what counts: it has to match the index from
// FlagChoosser::getIdiomaNum, with en first and hu before ca. That is not the order of kCodes.
std::string flags() {
  return R"(["ui/flag_en", "ui/flag_es", "ui/flag_fr", "ui/flag_pt", "ui/flag_it",
             "ui/flag_de", "ui/flag_hu", "ui/flag_ca", "ui/flag_ru", "ui/flag_nl"])";
}

// A screen with a title, a hidden titled button, two flags, and the language dialog (without
// the Dutch button when `withoutNL`).
std::string languageScene(bool withoutNL = false) {
  // The buttons are named "Button" plus the upper-case code, the same names that the button()
  // helper puts at the end of its path.
  std::string buttons;
  for (const char* code : kCodes) {
    if (withoutNL && std::string(code) == "NL") continue;
    // The comma goes in front of each entry but the first, so leaving a button out cannot break
    // the JSON list.
    if (!buttons.empty()) buttons += ",";
    buttons += std::string(R"({"name": "Button)") + code +
               R"(", "components": [{"type": "Image"}, {"type": "Button"}]})";
  }
  // The dialog's Body starts inactive and appears only when the flag is pressed or showDialog is
  // called. The chosen colour #FFCC00 is the fixture's gold, since CC is 204 and 204 / 255 = 0.8.
  return R"({"objects": [{"name": "Canvas", "size": [720, 1280], "components": [
      {"type": "DialogDefaultColors"}], "children": [
      {"name": "Title", "components": [{"type": "Text"}, {"type": "TextScript", "tagName": "title"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Text"},
         {"type": "TextScript", "tagName": "about"}]},
      {"name": "Flag", "components": [{"type": "Image"}, {"type": "Button"},
         {"type": "FlagChoosser", "banderas": )" +
         flags() + R"(}]},
      {"name": "Flag2", "components": [{"type": "Image"}, {"type": "FlagChoosser", "banderas": )" +
         flags() + R"(}]},
      {"name": "DialogChangeLanguage", "children": [
        {"name": "Body", "active": false, "components": [{"type": "DialogDefault"},
           {"type": "DialogChangeLanguage", "colorActualLanguage": "#FFCC00"}],
         "children": [{"name": "ImageBackground", "components": [{"type": "Image"}], "children": [
           {"name": "GridLayout", "children": [)" +
         buttons + R"(]}]}]}]}]}]})";
}

// Adds short ways to reach the dialog, its buttons by language code, and the name of the picture a
// flag shows. An empty flag name means that there is no image or no sprite.
class LanguageDialog : public shellworld::World {
 protected:
  DialogChangeLanguage& dialog() {
    return *get<DialogChangeLanguage>("Canvas/DialogChangeLanguage/Body");
  }
  std::string button(const char* code) {
    return std::string("Canvas/DialogChangeLanguage/Body/ImageBackground/GridLayout/Button") + code;
  }
  // The colour the button shows: its normal colour, as a tint on its picture.
  engine::Color tint(const char* code) {
    // Reads the colour twice, from the button's settings and from its picture, so every tint check
    // also proves that a changed button colour has reached the screen.
    const engine::Color normal = get<engine::Button>(button(code))->normalColor;
    const engine::Color shown = get<engine::Image>(button(code))->tint();
    EXPECT_EQ(normal, shown) << code << ": the picture does not show the button's colour";
    return shown;
  }
  std::string flagOf(const std::string& path) {
    auto* image = get<engine::Image>(path);
    return image && image->sprite() ? image->sprite()->name : "";
  }
  const engine::Color gold{1, 0.8f, 0, 1};
};

TEST_F(LanguageDialog, TheFlagOpensTheDialogWithTheCurrentLanguageTinted) {
  open("Lang", languageScene());
  EXPECT_EQ(flagOf("Canvas/Flag"), "ui/flag_en");
  click("Canvas/Flag");
  EXPECT_TRUE(obj("Canvas/DialogChangeLanguage/Body").activeSelf());
  EXPECT_EQ(tint("EN"), gold);
  // Its shades follow the button colour rule.
  EXPECT_NEAR(get<engine::Button>(button("EN"))->pressedColor.r, 1 - 0.22f, 1e-5);
  // The other nine buttons must stay white: exactly one language is marked at a time.
  for (const char* code : kCodes) {
    if (std::string(code) != "EN") {
      EXPECT_EQ(tint(code), engine::Color::white()) << code;
    }
  }
}

TEST_F(LanguageDialog, APressSwitchesEveryTextAtOnceAndEveryFlagNextFrame) {
  // Speech has to be switched on, or the press would not set up the service and the check of the
  // recorded calls would fail.
  prefs.setInt(valomir::TextToSpeechLumor::SO, 1);
  open("Lang", languageScene());
  EXPECT_EQ(textAt("Canvas/Title"), "Guess the price");
  ASSERT_TRUE(valomir::DialogDefault::showDialog("DialogChangeLanguage"));
  // A frame of zero length lets the engine handle the newly shown dialog before the press, without
  // any time passing.
  eng->frame(0.0);
  // Drops the calls recorded so far, so that the list read later holds only what the press caused.
  speech.take();
  click(button("FR"));
  // At once: the stored language, the shown texts, the tints, the speech locale.
  EXPECT_EQ(prefs.getString("IDIOMA"), "fr");
  EXPECT_EQ(textAt("Canvas/Title"), "Devine le prix");
  EXPECT_EQ(tint("FR"), gold);
  // English was tinted before the press, so its return to white shows that the mark moves instead
  // of being added.
  EXPECT_EQ(tint("ES"), engine::Color::white());
  EXPECT_EQ(tint("EN"), engine::Color::white());
  EXPECT_EQ(speech.take(), (std::vector<std::string>{"initialize fr-FR com.google.android.tts"}));
  // The flags follow in the next frame.
  EXPECT_EQ(flagOf("Canvas/Flag"), "ui/flag_en");
  eng->frame(0.02);
  EXPECT_EQ(flagOf("Canvas/Flag"), "ui/flag_fr");
  EXPECT_EQ(flagOf("Canvas/Flag2"), "ui/flag_fr");
  EXPECT_EQ(get<FlagChoosser>("Canvas/Flag")->idioma, "fr");
  // A hidden text takes the language when it is shown.
  obj("Canvas/Hidden").setActive(true);
  EXPECT_EQ(textAt("Canvas/Hidden"), "À propos");
  // The dialog stays open.
  EXPECT_TRUE(obj("Canvas/DialogChangeLanguage/Body").activeSelf());
}

TEST_F(LanguageDialog, ThePressOfTheCurrentLanguageStoresItAgainAndKeepsTheTint) {
  open("Lang", languageScene());
  ASSERT_TRUE(valomir::DialogDefault::showDialog("DialogChangeLanguage"));
  eng->frame(0.0);
  // With the key gone the language already reads as Spanish, though nothing is stored. The press
  // must write the code anyway, which hasKey proves below.
  prefs.deleteKey("IDIOMA");  // reads as "es" now
  click(button("ES"));
  EXPECT_TRUE(prefs.hasKey("IDIOMA"));
  EXPECT_EQ(textAt("Canvas/Title"), "Adivina el precio");
  EXPECT_EQ(tint("ES"), gold);
  // A second press of the same button must not work as a toggle and take the tint away.
  click(button("ES"));
  EXPECT_EQ(tint("ES"), gold);
  EXPECT_EQ(prefs.getString("IDIOMA"), "es");
}

TEST_F(LanguageDialog, ShowingTheDialogAgainDoesNotWireItsButtonsTwice) {
  prefs.setInt(valomir::TextToSpeechLumor::SO, 1);
  open("Lang", languageScene());
  // The dialog is shown four times in all, three here and once below. If each showing added
  // another handler, one press would initialise speech several times and the exact list below
  // would not match.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(valomir::DialogDefault::showDialog("DialogChangeLanguage"));
    eng->frame(0.0);
    obj("Canvas/DialogChangeLanguage/Body").setActive(false);
  }
  ASSERT_TRUE(valomir::DialogDefault::showDialog("DialogChangeLanguage"));
  eng->frame(0.0);
  speech.take();
  click(button("CA"));
  // One switch per press: speech is initialised once, in Spanish for Catalan.
  EXPECT_EQ(speech.take(), (std::vector<std::string>{"initialize es-ES com.google.android.tts"}));
  EXPECT_EQ(prefs.getString("IDIOMA"), "ca");
  EXPECT_EQ(textAt("Canvas/Title"), "Endevina el preu");
  eng->frame(0.02);
  EXPECT_EQ(flagOf("Canvas/Flag"), "ui/flag_ca");
  EXPECT_EQ(countLogged("changeIdioma() ca"), 2);  // two flags, each once
}

TEST_F(LanguageDialog, AMissingLanguageButtonIsSkipped) {
  open("Lang", languageScene(true));
  ASSERT_TRUE(valomir::DialogDefault::showDialog("DialogChangeLanguage"));
  eng->frame(0.0);
  // The field stays null when the scene has no such button, and the remaining buttons are wired
  // all the same, as the Russian one shows.
  EXPECT_EQ(dialog().buttonNL, nullptr);
  EXPECT_NE(dialog().buttonRU, nullptr);
  click(button("RU"));
  EXPECT_EQ(textAt("Canvas/Title"), "Угадай цену");
  eng->frame(0.02);
  EXPECT_EQ(flagOf("Canvas/Flag"), "ui/flag_ru");
}

TEST(FlagIndex, TheTableOfFlags) {
  // The indexes are positions in the list from flags(). An unknown or empty code gives 0, the same
  // flag as English.
  const std::pair<const char*, int> rows[] = {{"en", 0}, {"es", 1}, {"fr", 2}, {"pt", 3},
                                              {"it", 4}, {"de", 5}, {"hu", 6}, {"ca", 7},
                                              {"ru", 8}, {"nl", 9}, {"xx", 0}, {"", 0}};
  for (const auto& [code, index] : rows) EXPECT_EQ(FlagChoosser::getIdiomaNum(code), index) << code;
}

TEST_F(LanguageDialog, AShortFlagListIsReportedAndLeavesThePicture) {
  open("Flags", R"({"objects": [{"name": "Flag", "components": [{"type": "Image"},
      {"type": "FlagChoosser", "banderas": ["ui/flag_en", "ui/flag_es"]}]}]})");
  EXPECT_EQ(flagOf("Flag"), "ui/flag_en");
  // The code is written straight to the preferences, with no dialog involved, so the flag has to
  // notice the change by itself in the next frame. Catalan has index 7, beyond a list of two, so
  // the old picture stays and the shortage is logged.
  prefs.setString("IDIOMA", "ca");
  eng->frame(0.02);
  EXPECT_EQ(flagOf("Flag"), "ui/flag_en");
  EXPECT_TRUE(logged("banderas holds 2 flags, ten are needed"));
  // Index 1 is within the short list, so this flag still works after the failed change.
  prefs.setString("IDIOMA", "es");
  eng->frame(0.02);
  EXPECT_EQ(flagOf("Flag"), "ui/flag_es");
}

}  // namespace
