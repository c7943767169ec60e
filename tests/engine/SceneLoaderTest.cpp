// Scene and template files: what binds, what is refused (one log line naming the file,
// the object and the field, the old scene kept), templates, and fields back to JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "EngineFixture.h"
#include "Recorder.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/SceneLoader.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"

namespace enginetest {
namespace {

// Holds references of every kind the binder knows, to check conversions.
class Holder : public engine::Component {
 public:
  // Scene JSON asks for this component as "Holder", and the refused files expect the same word
  // before the field, as in "Holder.number".
  const char* typeName() const override { return "Holder"; }
  // The string is the JSON key and the type of the member selects the conversion, so "ratio" takes
  // 1.5 while "number" refuses 2.5. Members are handed over by reference, which lets the same list
  // serve for filling them from a file and for turning them back into JSON.
  void fields(engine::FieldBinder& f) override {
    f.field("number", number);
    f.field("ratio", ratio);
    f.field("flag", flag);
    f.field("word", word);
    f.field("point", point);
    f.field("place", place);
    f.field("tint", tint);
    f.field("picture", picture);
    f.field("pictures", pictures);
    f.field("words", words);
    f.field("numbers", numbers);
    f.field("other", other);
    f.field("others", others);
    f.field("label", label);
    f.field("labels", labels);
    // Appending instead of overwriting lets a test check how often and in what order "say" was
    // called. The lambda holds this, so it must not be called after the component is gone.
    f.method("say", [this](const std::string& a) { said.push_back(a); });
  }
  int number = 0;
  float ratio = 0;
  bool flag = false;
  std::string word;
  engine::Vec2 point;
  engine::Vec3 place;
  engine::Color tint;
  engine::SpritePtr picture;
  std::vector<engine::SpritePtr> pictures;
  std::vector<std::string> words;
  std::vector<int> numbers;
  // The pointers refer to objects and components that belong to the scene. Holder doesn't delete
  // them, and they are null until a path in the file has been resolved.
  engine::GameObject* other = nullptr;
  std::vector<engine::GameObject*> others;
  engine::Text* label = nullptr;
  std::vector<engine::Text*> labels;
  std::vector<std::string> said;
};

class Loader : public EngineTest {
 protected:
  // Types and sprites must be known before a test loads its scene. An unregistered component type
  // makes the whole file fail, while an unknown sprite name costs a warning.
  Loader() {
    engine->registry().add<Holder>();
    // Recorder needs a constructor argument, so it is registered with a name and a factory. All
    // recorders of a test write into the one journal, which gives a single order of events across
    // objects.
    engine->registry().add("Recorder", [this] { return std::make_unique<Recorder>(&journal); });
    resources.addSprite("ui/star");
    resources.addSprite("ui/moon");
  }
  // The recorders in the engine hold a pointer to journal. Members of this class are destroyed
  // before those of the base, so without this reset the engine would outlive the journal that its
  // components point to.
  ~Loader() override { engine.reset(); }
  // Entries have the form label.event, such as "toast.awake".
  std::vector<std::string> journal;
};

TEST_F(Loader, BindsEveryKindOfFieldAndForwardReferences) {
  load("Full", R"({"objects": [
    {"name": "Canvas", "position": [10, 20], "size": [720, 1280], "scale": [2, 3],
     "rotation": 45, "alpha": 0.5, "tag": "Main",
     "components": [{"type": "Holder", "number": -3, "ratio": 1.5, "flag": true, "word": "hola",
        "point": [1, 2], "place": [3, 4, 5], "tint": "#FF000080", "picture": "ui/star",
        "pictures": ["ui/star", "ui/moon"], "words": ["a", "b"], "numbers": [1, 2, 3],
        "other": "Canvas/Later", "others": ["Canvas", "Canvas/Later"],
        "label": "Canvas/Later/Caption", "labels": ["Canvas/Later/Caption"]}],
     "children": [{"name": "Later", "children": [
        {"name": "Caption", "components": [{"type": "Text", "text": "Hi", "fontSize": 40,
           "color": "#102030", "align": "left", "valign": "top", "wrap": false, "bold": true}]}]}]}]})");
  engine::GameObject& canvas = obj("Canvas");
  // Two numbers are enough for a position, and z then stays 0.
  EXPECT_EQ(canvas.transform().localPosition, (engine::Vec3{10, 20, 0}));
  // With two numbers z becomes 1 here, not 0 as for a position.
  EXPECT_EQ(canvas.transform().scale, (engine::Vec3{2, 3, 1}));
  EXPECT_FLOAT_EQ(canvas.transform().rotation, 45);
  EXPECT_FLOAT_EQ(canvas.alpha(), 0.5f);
  EXPECT_EQ(canvas.tag(), "Main");
  auto& h = *canvas.getComponent<Holder>();
  EXPECT_EQ(h.number, -3);
  EXPECT_FLOAT_EQ(h.ratio, 1.5f);
  EXPECT_TRUE(h.flag);
  EXPECT_EQ(h.word, "hola");
  EXPECT_EQ(h.point, (engine::Vec2{1, 2}));
  EXPECT_EQ(h.place, (engine::Vec3{3, 4, 5}));
  EXPECT_FLOAT_EQ(h.tint.r, 1);
  EXPECT_FLOAT_EQ(h.tint.g, 0);
  // Eight digits carry alpha in the last two: 0x80 is 128, so alpha is 128 / 255, about 0.502.
  EXPECT_NEAR(h.tint.a, 128 / 255.0, 1e-6);
  ASSERT_TRUE(h.picture);
  EXPECT_EQ(h.picture->name, "ui/star");
  ASSERT_EQ(h.pictures.size(), 2u);
  EXPECT_EQ(h.pictures[1]->name, "ui/moon");
  EXPECT_EQ(h.words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(h.numbers, (std::vector<int>{1, 2, 3}));
  // The path names a child that comes after the component in the file. It can't be resolved while
  // the fields are first read, so the lookup has to wait until the objects of the file exist.
  EXPECT_EQ(h.other, &obj("Canvas/Later"));
  EXPECT_EQ(h.others, (std::vector<engine::GameObject*>{&canvas, &obj("Canvas/Later")}));
  auto* caption = obj("Canvas/Later/Caption").getComponent<engine::Text>();
  // A field of type Text* is written as the path of the object, and the binder takes the Text
  // component from it. The file doesn't name the component type.
  EXPECT_EQ(h.label, caption);
  EXPECT_EQ(h.labels, std::vector<engine::Text*>{caption});
  EXPECT_EQ(caption->text(), "Hi");
  EXPECT_EQ(caption->align(), engine::HAlign::Left);
  EXPECT_EQ(caption->valign(), engine::VAlign::Top);
  EXPECT_FALSE(caption->wrap());
  EXPECT_TRUE(caption->bold());
  // Six digits are read as red, green and blue: the last pair of #102030 is 0x30, or 48 / 255.
  EXPECT_NEAR(caption->color().b, 0x30 / 255.0, 1e-6);
  EXPECT_EQ(count("ERROR"), 0u);
}

TEST_F(Loader, AMissingPictureIsAWarningAndLeavesTheSpriteEmpty) {
  load("NoPicture", R"({"objects": [{"name": "Card", "components": [
      {"type": "Image", "sprite": "images/gone"}]}]})");
  // The object and its Image are still built. A missing picture differs in this from a wrong path
  // to an object, which refuses the file.
  EXPECT_EQ(obj("Card").getComponent<engine::Image>()->sprite(), nullptr);
  EXPECT_EQ(count("ERROR"), 0u);
  EXPECT_NE(lines("WARN")[0].find("NoPicture: Card: Image.sprite: missing sprite 'images/gone'"),
            std::string::npos)
      << lines("WARN")[0];
}

// One row of the table below: a scene text and the complaint it must cause.
struct BadFile {
  // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  // Null means that no text is stored under "Bad", which tests a file that doesn't exist.
  const char* json;
  const char* expected;  // part of the one error line
};

// GoogleTest finds this function through the namespace of BadFile, so it must stay beside the
// struct. A failure then shows the row's name instead of the raw bytes of three pointers.
void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.name;
}

// Loader supplies the engine and the registered types, and WithParamInterface adds GetParam() to
// it.
class RefusedFiles : public Loader, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFiles, AreRefusedWithOneLineAndTheOldSceneStays) {
  load("Good",
       R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder", "label": "k"}]}]})");
  // Loading "Good" has already written the events of its own recorder. They must go, or the check
  // for an empty journal would fail.
  journal.clear();
  const BadFile& bad = GetParam();
  if (bad.json) resources.scenes["Bad"] = bad.json;
  EXPECT_FALSE(engine->loadSceneNow("Bad"));
  EXPECT_EQ(engine->sceneName(), "Good");
  // The name alone wouldn't show that the objects survived, so one of them is looked up as well.
  EXPECT_NE(engine->scene()->find("Keep"), nullptr);
  EXPECT_TRUE(journal.empty()) << "nothing of the bad file woke, nothing of the old one slept";
  // An exact count also catches a loader that reports the same problem twice. As an ASSERT it
  // stops the test before the first line is read from a list that may be empty.
  ASSERT_EQ(count("ERROR"), 1u);
  const std::string line = lines("ERROR")[0];
  // rfind with position 0 tests for a prefix: it can match at the start of the line and nowhere
  // else.
  EXPECT_EQ(line.rfind("ERROR scene Bad: ", 0), 0u) << line;
  EXPECT_NE(line.find(bad.expected), std::string::npos) << line;
}

// Each row has one mistake, so the expected text can name the exact place. An object is given by
// its path, as in "A/B", and one without a name by its index among the children, as in "A/[0]".
// Clips and tracks extend the field instead, as in "Animation.clips.show". The lambda at the end
// names the tests after the rows, for example
// Table/RefusedFiles.AreRefusedWithOneLineAndTheOldSceneStays/badColour.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFiles,
    ::testing::Values(
        BadFile{"malformedJson", R"({"objects": [ {"name": "A",, }]})", "Bad: malformed JSON"},
        BadFile{"noObjects", R"({"things": []})", "Bad: things: unknown key"},
        BadFile{"unknownComponent", R"({"objects": [{"name": "A", "children": [
                  {"name": "B", "components": [{"type": "Textt"}]}]}]})",
                "Bad: A/B: type: unknown component type 'Textt'"},
        BadFile{"unknownField", R"({"objects": [{"name": "A", "components": [
                  {"type": "Text", "txt": "x"}]}]})",
                "Bad: A: Text.txt: unknown field"},
        BadFile{"wrongType", R"({"objects": [{"name": "A", "components": [
                  {"type": "Text", "fontSize": "big"}]}]})",
                "Bad: A: Text.fontSize: expected a number, got a string"},
        BadFile{"floatForInt", R"({"objects": [{"name": "A", "components": [
                  {"type": "Holder", "number": 2.5}]}]})",
                "Bad: A: Holder.number: expected an integer"},
        BadFile{"missingPath", R"({"objects": [{"name": "A", "components": [
                  {"type": "Holder", "other": "A/Nowhere"}]}]})",
                "Bad: A: Holder.other: no object at path 'A/Nowhere'"},
        BadFile{"pathWithoutTheComponent", R"({"objects": [{"name": "A", "components": [
                  {"type": "Holder", "label": "A"}]}]})",
                "Bad: A: Holder.label: the object at 'A' has no Text component"},
        BadFile{"badColour", R"({"objects": [{"name": "A", "components": [
                  {"type": "Image", "color": "#12345"}]}]})",
                "Bad: A: Image.color: bad colour '#12345'"},
        BadFile{"badChoice", R"({"objects": [{"name": "A", "components": [
                  {"type": "Text", "align": "middle"}]}]})",
                "Bad: A: Text.align: unknown alignment 'middle'"},
        BadFile{"unknownObjectKey", R"({"objects": [{"name": "A", "colour": "#FFFFFF"}]})",
                "Bad: A: colour: unknown key"},
        BadFile{"missingName", R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
                "Bad: A/[0]: name: missing"},
        BadFile{"badPosition", R"({"objects": [{"name": "A", "position": [1]}]})",
                "Bad: A: position: expected an array of 2 or 3 numbers"},
        BadFile{"wiringToMissingMethod", R"({"objects": [{"name": "A", "components": [
                  {"type": "Holder"},
                  {"type": "Button", "onClick": [{"target": "A", "component": "Holder",
                                                  "method": "shout"}]}]}]})",
                "Bad: A: Button.onClick: Holder has no method 'shout'"},
        BadFile{"wiringToMissingComponent", R"({"objects": [{"name": "A", "components": [
                  {"type": "Button", "onClick": [{"target": "A", "component": "Holder",
                                                  "method": "say"}]}]}]})",
                "Bad: A: Button.onClick: 'A' has no Holder component"},
        BadFile{"badAnimationTrack", R"({"objects": [{"name": "A", "components": [
                  {"type": "Animation", "clips": {"show": {"duration": 1, "tracks": [
                     {"property": "colour", "from": 0, "to": 1}]}}}]}]})",
                "Bad: A: Animation.clips.show: track: unknown property 'colour'"},
        BadFile{"missingFile", nullptr, "Bad: no such scene or template"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loader, LoadErrorDescribesOnlyTheParts) {
  // The parts are file, object, field and message, joined by ": ". Empty ones are dropped with
  // their separator, so a problem of the whole file reads "F: m" and not "F: : : m".
  EXPECT_EQ((engine::LoadError{"F", "A/B", "Text.text", "m"}).describe(), "F: A/B: Text.text: m");
  EXPECT_EQ((engine::LoadError{"F", "", "", "m"}).describe(), "F: m");
}

TEST_F(Loader, ButtonWiringCallsTheMethodThenCodeListeners) {
  load("Wired", R"({"objects": [{"name": "Canvas", "components": [{"type": "Holder"}],
    "children": [{"name": "Five", "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Canvas", "component": "Holder",
                                      "method": "say", "arg": "5"},
                                     {"target": "Canvas", "component": "Holder",
                                      "method": "say", "arg": 6}]}]}]}]})");
  // The wiring targets a component on the parent of the button, so the calls can be read from
  // there.
  auto& holder = *obj("Canvas").getComponent<Holder>();
  auto& button = *obj("Canvas/Five").getComponent<engine::Button>();
  // Added after loading, yet it would also run last if it came earlier in the file's terms: the
  // wired calls go before listeners added in code.
  button.addListener([&] { holder.said.push_back("listener"); });
  std::string why;
  // click() gives its reason through why, which is printed if the click is refused.
  ASSERT_TRUE(engine->click(obj("Canvas/Five"), &why)) << why;
  // The number 6 in the file arrives as the string "6", because methods take a string argument.
  // The two wired calls keep the order they have in the file.
  EXPECT_EQ(holder.said, (std::vector<std::string>{"5", "6", "listener"}));
}

TEST_F(Loader, FieldsGoBackToJsonWithPathsAndNames) {
  load("Full", R"({"objects": [{"name": "Canvas", "components": [{"type": "Holder",
      "picture": "ui/star", "other": "Canvas/Child", "label": "Canvas/Child", "tint": "#336699"}],
      "children": [{"name": "Child", "components": [{"type": "Text", "text": "x"}]}]}]})");
  auto& holder = *obj("Canvas").getComponent<Holder>();
  nlohmann::json all = engine::fieldsToJson(holder);
  // References come back in the form used by scene files: a sprite by its name, an object by its
  // path, and a component by the path of the object it sits on.
  EXPECT_EQ(all["picture"], "ui/star");
  EXPECT_EQ(all["other"], "Canvas/Child");
  EXPECT_EQ(all["label"], "Canvas/Child");
  // A fully opaque colour is written with six digits, without an alpha pair.
  EXPECT_EQ(all["tint"], "#336699");
  EXPECT_TRUE(all["labels"].empty());
  EXPECT_EQ(engine::fieldToJson(holder, "other"), nlohmann::json("Canvas/Child"));
  // An unknown field gives nullopt, which a caller can tell apart from a field whose value is null
  // or empty.
  EXPECT_EQ(engine::fieldToJson(holder, "nothing"), std::nullopt);
  EXPECT_TRUE(engine::invokeMethod(holder, "say", "hi"));
  // A missing method is reported by the result. The list checked next shows that the failed call
  // added nothing to said.
  EXPECT_FALSE(engine::invokeMethod(holder, "shout", "hi"));
  EXPECT_EQ(holder.said, std::vector<std::string>{"hi"});
}

TEST_F(Loader, TemplatesMakeIndependentLiveCopies) {
  load("Host", R"({"objects": [{"name": "Canvas"}]})");
  // Templates come from the same store as scenes and have the same format. Paths inside start at
  // the template's own top object, so "Toast/Message" is valid wherever the copy is placed.
  resources.scenes["Toast"] = R"({"objects": [{"name": "Toast", "tag": "Toast",
      "components": [{"type": "Holder", "label": "Toast/Message"},
                     {"type": "Recorder", "label": "toast"}],
      "children": [{"name": "Message", "components": [{"type": "Text", "text": "hola"}]}]}]})";
  engine::GameObject* a = engine->instantiate("Toast", &obj("Canvas"));
  ASSERT_NE(a, nullptr);
  // awake and onEnable have run by the time instantiate() returns. start is not in the list yet,
  // since it waits for the next frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"toast.awake", "toast.onEnable"}));
  engine::GameObject* b = engine->instantiate("Toast");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->parent(), &obj("Canvas"));
  // Without a parent the copy goes directly under the root of the scene.
  EXPECT_EQ(b->parent(), &engine->scene()->root());
  EXPECT_EQ(a->path(), "Canvas/Toast");
  auto* la = a->getComponent<Holder>()->label;
  auto* lb = b->getComponent<Holder>()->label;
  ASSERT_TRUE(la && lb);
  // Both copies were made from the path "Toast/Message", but each label must point into its own
  // copy. Otherwise the text change below would show in both toasts.
  EXPECT_NE(la, lb);
  EXPECT_EQ(&la->gameObject(), a->find("Message"));
  la->setText("changed");
  EXPECT_EQ(lb->text(), "hola");
  journal.clear();
  engine->frame(0.01);
  // The journal was cleared after both copies had woken, so what remains is one start for each of
  // them, run by their first frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"toast.start", "toast.start"}));
}

TEST_F(Loader, TemplateWithTwoTopObjectsIsRefused) {
  load("Host", R"({"objects": [{"name": "Canvas"}]})");
  resources.scenes["Two"] = R"({"objects": [{"name": "A"}, {"name": "B"}]})";
  EXPECT_EQ(engine->instantiate("Two"), nullptr);
  // Host's Canvas is still the sole child, so neither A nor B was left behind by the refused
  // template.
  EXPECT_EQ(engine->scene()->root().children().size(), 1u);
  EXPECT_NE(lines("ERROR")[0].find("exactly one top object"), std::string::npos);
  EXPECT_EQ(engine->instantiate("Missing"), nullptr);
  // One line for the template with two tops and one for the missing template.
  EXPECT_EQ(count("ERROR"), 2u);
}

TEST_F(Loader, EngineWidgetsAreRegisteredByTypeName) {
  for (const char* type : {"Text", "Image", "Button", "LayoutGroup", "Animation", "SoundPlayer",
                           "ScrollRect", "Camera"}) {
    auto made = engine->registry().create(type);
    ASSERT_NE(made, nullptr) << type;
    // The name used to create a widget must equal the name it reports.
    EXPECT_STREQ(made->typeName(), type);
  }
  // An unknown name gives null and leaves it to the caller to report it.
  EXPECT_EQ(engine->registry().create("Nope"), nullptr);
}

TEST_F(Loader, SceneFindByNamePrefersAnActiveObject) {
  load("Names", R"({"objects": [{"name": "A", "active": false, "children": [{"name": "Panel"}]},
                               {"name": "B", "children": [{"name": "Panel"}]}]})");
  // A/Panel comes first in the file and is not switched off itself, but its parent is. The search
  // therefore has to look at the parents too, and it passes on to B/Panel.
  EXPECT_EQ(engine->scene()->findByName("Panel"), &obj("B/Panel"));
  obj("B").setActive(false);
  // Now both panels are inactive, so the first match in the scene's order is returned instead of
  // null.
  EXPECT_EQ(engine->scene()->findByName("Panel"), &obj("A/Panel"));
  EXPECT_EQ(engine->scene()->findByName("Nobody"), nullptr);
  EXPECT_EQ(obj("B/Panel").path(), "B/Panel");
  EXPECT_EQ(obj("B/Panel").siblingIndex(), 0);
  // Indexes count from 0, and B keeps its place although it is inactive by now.
  EXPECT_EQ(obj("B").siblingIndex(), 1);
}

}  // namespace
}  // namespace enginetest
