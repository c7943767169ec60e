// The speech component: its switch, the locale table, what it tells the service, and the
// single-instance rules it is reached through.
#include <string>

#include "language/SoundToggle.h"
#include "language/TextToSpeechLumor.h"
#include "tests/shell/ShellWorld.h"

namespace {

using valomir::TextToSpeechLumor;

// Drives the speech component against a service that records its calls as text lines, and compares
// those lines in order. With the switch on, a read takes the locale from the stored language,
// initialises the service, stops the current text and speaks the new one; with it off, only the
// stop is left. Tests that open the empty scene rely on instance() to create the component on
// demand. Later tests follow that single instance through duplicates, inactive objects and scene
// changes, and the last one presses the switch on screen.
const char* kEmpty = R"({"objects": [{"name": "Canvas"}]})";

class Speaker : public shellworld::World {
 protected:
  // Throws instead of dereferencing null, so GoogleTest reports a missing instance as a failure of
  // that test and goes on with the next one.
  TextToSpeechLumor& speaker() {
    TextToSpeechLumor* t = TextToSpeechLumor::instance();
    if (!t) throw std::runtime_error("no speaker");
    return *t;
  }
  // Writes the stored value only and makes no speech call. Call it before open() when the scene's
  // own component should set up the service as it starts.
  void soundOn() { prefs.setInt(TextToSpeechLumor::SO, 1); }
};

TEST_F(Speaker, TheSwitchIsOnOnlyForOne) {
  EXPECT_FALSE(TextToSpeechLumor::isSound());  // no key
  // Other numbers such as 2 and -1 count as off: the value has to be exactly 1, not merely
  // different from zero.
  for (int value : {0, 2, -1}) {
    prefs.setInt("sonido", value);
    EXPECT_FALSE(TextToSpeechLumor::isSound()) << value;
  }
  prefs.setString("sonido", "1");  // a text is not the switch
  EXPECT_FALSE(TextToSpeechLumor::isSound());
  TextToSpeechLumor::saveSound(true);
  EXPECT_EQ(prefs.getInt("sonido"), 1);
  EXPECT_TRUE(TextToSpeechLumor::isSound());
  TextToSpeechLumor::saveSound(false);
  EXPECT_EQ(prefs.getInt("sonido"), 0);
}

TEST_F(Speaker, TheLocaleOfEveryLanguage) {
  // Catalan shares the Spanish voice. Russian, Dutch and the unknown code "xx" all end at en-GB.
  const std::pair<const char*, const char*> table[] = {
      {"es", "es-ES"}, {"ca", "es-ES"}, {"it", "it-IT"}, {"hu", "hu-HU"},
      {"fr", "fr-FR"}, {"de", "de-DE"}, {"pt", "pt-PT"}, {"en", "en-GB"},
      {"ru", "en-GB"}, {"nl", "en-GB"}, {"xx", "en-GB"}};
  for (const auto& [code, locale] : table) {
    prefs.setString("IDIOMA", code);
    EXPECT_EQ(TextToSpeechLumor::getIdioma(), locale) << code;
  }
  // A missing key is not the same as an unknown code: it reads as Spanish and so gives es-ES, not
  // the en-GB used for "xx".
  prefs.deleteKey("IDIOMA");
  EXPECT_EQ(TextToSpeechLumor::getIdioma(), "es-ES");  // the default language
}

TEST_F(Speaker, StartsBySettingUpTheServiceOnlyWhenSpeechIsOn) {
  open("Quiet",
       R"({"objects": [{"name": "Speaker", "components": [{"type": "TextToSpeechLumor"}]}]})");
  EXPECT_TRUE(speech.take().empty());
  soundOn();
  // The language is stored before the scene opens, because the component reads it when it sets up
  // the service at its start.
  prefs.setString("IDIOMA", "it");
  open("Loud",
       R"({"objects": [{"name": "Speaker", "components": [{"type": "TextToSpeechLumor"}]}]})");
  // Leaving the first screen stops its speech; the new one sets the service up.
  EXPECT_EQ(speech.take(),
            (std::vector<std::string>{"stop", "initialize it-IT com.google.android.tts"}));
}

TEST_F(Speaker, TheEngineIdIsASetting) {
  soundOn();
  // The id from the settings takes the place of com.google.android.tts, which the other tests see
  // as the default. The language code is not touched, hence the same en-GB.
  settings.set("speechEngine", "org.example.tts");
  open("Empty", kEmpty);
  speaker().inicializeSpeaker();
  EXPECT_EQ(speech.take().back(), "initialize en-GB org.example.tts");
}

TEST_F(Speaker, ReadingTwiceCutsOffTheFirstText) {
  soundOn();
  open("Empty", kEmpty);
  // Clears what opening the scene recorded, so the list below starts with the first read.
  speech.take();
  speaker().read("one teapot");
  speaker().read("two teapots");
  EXPECT_EQ(speech.take(),
            (std::vector<std::string>{
                "initialize en-GB com.google.android.tts", "stop", "speak en-GB one teapot",
                "initialize en-GB com.google.android.tts", "stop", "speak en-GB two teapots"}));
  // Two stops were sent, but only the second met a text being spoken, so one interruption is
  // counted.
  EXPECT_EQ(speech.interruptedCount(), 1);
}

TEST_F(Speaker, WithTheSwitchOffReadingOnlyStops) {
  open("Empty", kEmpty);
  // Even with speech off a read has to silence what is being said, so each of these two calls
  // leaves one "stop" and nothing else.
  speaker().read("hello");
  speaker().readTraduccion("title");
  EXPECT_EQ(speech.take(), (std::vector<std::string>{"stop", "stop"}));
  // speak() itself still speaks, with the locale the service had.
  speaker().speak("direct");
  // The two spaces are right: the line is "speak", the locale and the text, and the locale is
  // still empty because the service was never initialised in this test.
  EXPECT_EQ(speech.take(), (std::vector<std::string>{"stop", "speak  direct"}));
}

TEST_F(Speaker, ReadsTranslationsInTheCurrentLanguageAndAMissingTagAsItself) {
  soundOn();
  prefs.setString("IDIOMA", "es");
  open("Empty", kEmpty);
  speech.take();
  speaker().readTraduccion("title");
  EXPECT_EQ(speech.take().back(), "speak es-ES Adivina el precio");
  // A tag without a translation is spoken as it stands, so a gap in the table can be heard instead
  // of passing in silence.
  speaker().readTraduccion("no_such_tag");
  EXPECT_EQ(speech.take().back(), "speak es-ES no_such_tag");
}

TEST_F(Speaker, StopsWhenDisabledAndGoesWithDestroy) {
  soundOn();
  open("One",
       R"({"objects": [{"name": "Speaker", "components": [{"type": "TextToSpeechLumor"}]}]})");
  speaker().read("long text");
  // Throws away the calls made by the read, so that the stop below can only come from switching
  // the object off.
  speech.take();
  obj("Speaker").setActive(false);
  EXPECT_EQ(speech.take(), (std::vector<std::string>{"stop"}));
  obj("Speaker").setActive(true);
  speaker().Destroy();
  // Removal takes effect in a frame, so one of zero length runs before the check. Destroy()
  // removes the component only; its object stays in the scene.
  eng->frame(0.0);
  EXPECT_EQ(get<TextToSpeechLumor>("Speaker"), nullptr);
  EXPECT_NE(find("Speaker"), nullptr);
}

TEST_F(Speaker, OnTheDesktopTheSettingsAndEngineNameAnswerHonestly) {
  open("Empty", kEmpty);
  EXPECT_FALSE(speaker().openSettings());
  // "recorder" is the name of the recording service used here: the component passes on the
  // service's own name.
  EXPECT_EQ(speaker().getEngineName(), "recorder");
}

// ---- the single instance ---------------------------------------------------------------

TEST_F(Speaker, TheOneInstanceOfTheSceneIsFoundAndCached) {
  open("One",
       R"({"objects": [{"name": "Speaker", "components": [{"type": "TextToSpeechLumor"}]}]})");
  TextToSpeechLumor* first = TextToSpeechLumor::instance();
  EXPECT_EQ(first, get<TextToSpeechLumor>("Speaker"));
  // The static pointer keeps the instance that was found, and the next call returns the same one.
  EXPECT_EQ(TextToSpeechLumor::_mInstance, first);
  EXPECT_EQ(TextToSpeechLumor::instance(), first);
}

TEST_F(Speaker, NoInstanceMakesOneOnAnObjectNamedAfterTheType) {
  open("Empty", kEmpty);
  TextToSpeechLumor* made = TextToSpeechLumor::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "TextToSpeechLumor");
  EXPECT_EQ(TextToSpeechLumor::instance(), made);
  // Making the first instance is normal and must not raise the warning meant for duplicates.
  EXPECT_FALSE(logged("more than one"));
}

TEST_F(Speaker, TwoInstancesAreBothDestroyedOnceLoggedAndAFreshOneIsMade) {
  open("Two", R"({"objects": [
      {"name": "A", "components": [{"type": "TextToSpeechLumor"}]},
      {"name": "B", "components": [{"type": "TextToSpeechLumor"}]}]})");
  TextToSpeechLumor* a = get<TextToSpeechLumor>("A");
  TextToSpeechLumor* b = get<TextToSpeechLumor>("B");
  // Finding two, the call keeps neither: it marks both objects for removal and returns a third
  // instance on a new object.
  TextToSpeechLumor* made = TextToSpeechLumor::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, a);
  EXPECT_NE(made, b);
  // This second call returns the fresh instance and logs nothing more, which is why the message is
  // counted only once below.
  EXPECT_EQ(TextToSpeechLumor::instance(), made);
  EXPECT_EQ(countLogged("You have more than one TextToSpeechLumor in the scene. You only need 1, "
                        "it's a singleton!"),
            1);
  // A and B leave the scene in this frame, not during the call. The fresh instance has to outlive
  // the same frame.
  eng->frame(0.0);
  EXPECT_EQ(find("A"), nullptr);
  EXPECT_EQ(find("B"), nullptr);
  EXPECT_EQ(find("TextToSpeechLumor")->getComponent<TextToSpeechLumor>(), made);
}

TEST_F(Speaker, AnInactiveInstanceDoesNotCount) {
  open("Hidden", R"({"objects": [
      {"name": "A", "active": false, "components": [{"type": "TextToSpeechLumor"}]}]})");
  // The component on the inactive object is passed over, so a new one is made on an object named
  // after the type.
  TextToSpeechLumor* made = TextToSpeechLumor::instance();
  EXPECT_EQ(made->gameObject().name(), "TextToSpeechLumor");
}

TEST_F(Speaker, AfterASceneChangeTheNewSceneHasItsOwnInstance) {
  open("One",
       R"({"objects": [{"name": "Speaker", "components": [{"type": "TextToSpeechLumor"}]}]})");
  TextToSpeechLumor::instance();
  open("Other",
       R"({"objects": [{"name": "Voice", "components": [{"type": "TextToSpeechLumor"}]}]})");
  // The pointer is static and outlives the scene, so it has to be cleared when its component goes;
  // otherwise the next call would return a destroyed object.
  EXPECT_EQ(TextToSpeechLumor::_mInstance, nullptr);  // the old one went with its scene
  EXPECT_EQ(TextToSpeechLumor::instance(), get<TextToSpeechLumor>("Voice"));
}

// ---- the switch on screen ---------------------------------------------------------------

const char* kSwitchScene = R"({"objects": [{"name": "Canvas", "children": [
    {"name": "SoundSwitch", "components": [{"type": "Image"}, {"type": "Button"},
       {"type": "SoundToggle"}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})";

TEST_F(Speaker, TheSwitchTurnsSpeechOnAndSaysSo) {
  open("Switch", kSwitchScene);
  // The title is on the child Label, yet the path names the button.
  EXPECT_EQ(textAt("Canvas/SoundSwitch"), "Voice off");
  click("Canvas/SoundSwitch");
  EXPECT_TRUE(TextToSpeechLumor::isSound());
  EXPECT_EQ(textAt("Canvas/SoundSwitch"), "Voice on");
  // Switching on speaks the new title, so the user hears at once that the voice works. Switching
  // off ends with a stop instead.
  EXPECT_EQ(speech.take().back(), "speak en-GB Voice on");
  click("Canvas/SoundSwitch");
  EXPECT_FALSE(TextToSpeechLumor::isSound());
  EXPECT_EQ(textAt("Canvas/SoundSwitch"), "Voice off");
  EXPECT_EQ(speech.take().back(), "stop");
  // Changed another way (the mute key): the title follows within a frame.
  TextToSpeechLumor::saveSound(true);
  eng->frame(0.02);
  EXPECT_EQ(textAt("Canvas/SoundSwitch"), "Voice on");
}

}  // namespace
