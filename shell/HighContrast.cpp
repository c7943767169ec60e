#include "shell/HighContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/ColorUtil.h"
#include "core/Logs.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "shell/HighContrastMemo.h"

namespace valomir {

namespace {

// One named colour of the palette in both sets. A colour written with six digits stands for
// that colour at any opacity (a half-transparent panel of it gets a half-transparent twin);
// one written with eight digits stands for itself only.
struct PaletteEntry {
  std::string name;
  engine::Color normal;
  engine::Color contrast;
  bool normalHasAlpha = false;
  bool contrastHasAlpha = false;
};

std::uint8_t byteOf(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool sameRgb(engine::Color a, engine::Color b) {
  return byteOf(a.r) == byteOf(b.r) && byteOf(a.g) == byteOf(b.g) && byteOf(a.b) == byteOf(b.b);
}

bool sameColor(engine::Color a, engine::Color b) {
  return sameRgb(a, b) && byteOf(a.a) == byteOf(b.a);
}

bool hasAlphaDigits(const std::string& hex) {
  std::string digits;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (hex[i] == '#') continue;
    if (hex.compare(i, 2, "0x") == 0) {
      ++i;
      continue;
    }
    digits += hex[i];
  }
  return digits.size() == 8;
}

// The palette as loaded from the resources; class-wide so that it is read once per run.
struct Palette {
  bool loaded = false;
  std::vector<PaletteEntry> entries;            // in the order of the file: the first twin wins
  std::map<std::string, std::string> pictures;  // picture name -> its high-contrast stand-in
};

Palette& palette() {
  static Palette p;
  return p;
}

void loadPalette() {
  Palette& p = palette();
  if (p.loaded) return;
  // Without resources there is nothing to read yet; the next lookup tries again.
  if (!engine::hasContext() || !engine::context().resources) return;
  p.loaded = true;
  p.entries.clear();
  p.pictures.clear();
  const auto text = engine::context().resources->text("palette");
  if (!text) {
    Logs::warn("HighContrast: no palette; the default colours stay");
    return;
  }
  try {
    // Ordered, so that when two names share a default colour the first one's twin is used.
    const auto doc = nlohmann::ordered_json::parse(*text);
    const auto& normal = doc.at("colors");
    const auto& contrast = doc.at("highContrast");
    for (const auto& [name, value] : normal.items()) {
      if (!value.is_string() || !contrast.contains(name) || !contrast[name].is_string()) continue;
      const std::string normalHex = value.get<std::string>();
      const std::string contrastHex = contrast[name].get<std::string>();
      auto a = ColorUtil::hexToColor(normalHex);
      auto b = ColorUtil::hexToColor(contrastHex);
      if (!a || !b) continue;
      p.entries.push_back({name, *a, *b, hasAlphaDigits(normalHex), hasAlphaDigits(contrastHex)});
    }
    if (doc.contains("highContrastPictures") && doc["highContrastPictures"].is_object()) {
      for (const auto& [name, value] : doc["highContrastPictures"].items())
        if (value.is_string()) p.pictures[name] = value.get<std::string>();
    }
  } catch (const std::exception& e) {
    Logs::error(std::string("HighContrast: bad palette: ") + e.what());
    p.entries.clear();
    p.pictures.clear();
  }
}

// Looks at one colour of an object: swaps it for its twin (on) or puts the object's own
// colour back (off), remembering what it did in the object's memo.
void visit(engine::GameObject& object, HighContrastMemo*& memo, HighContrastMemo::Slot slot,
           engine::Color current, bool on, const std::function<void(engine::Color)>& set) {
  auto* kept = memo ? &memo->swaps[slot] : nullptr;
  if (!on) {
    if (!kept || !*kept) return;
    // A colour that the game changed since the swap is the game's choice: it stays.
    if (sameColor(current, (*kept)->swapped)) set((*kept)->original);
    kept->reset();
    return;
  }
  if (kept && *kept && sameColor(current, (*kept)->swapped)) return;
  const auto to = HighContrast::twin(current);
  if (!to || sameColor(*to, current)) return;
  if (!memo) memo = &object.add<HighContrastMemo>();
  memo->swaps[slot] = HighContrastMemo::Swap{current, *to};
  set(*to);
}

// Swaps an Image's picture for its stand-in (on) or puts the object's own back (off).
void visitPicture(engine::GameObject& object, HighContrastMemo*& memo, engine::Image& image,
                  bool on) {
  const engine::SpritePtr current = image.sprite();
  if (!on) {
    if (!memo || !memo->swappedPicture) return;
    // A picture that the game changed since the swap is the game's choice: it stays.
    if (current == memo->swappedPicture) image.setSprite(memo->originalPicture);
    memo->originalPicture.reset();
    memo->swappedPicture.reset();
    return;
  }
  if (!current || (memo && memo->swappedPicture && current == memo->swappedPicture)) return;
  const engine::SpritePtr to = HighContrast::picture(current);
  if (!to || to == current) return;
  if (!memo) memo = &object.add<HighContrastMemo>();
  memo->originalPicture = current;
  memo->swappedPicture = to;
  image.setSprite(to);
}

// The high-contrast twin of the palette colour `name`, whatever the switch says.
engine::Color contrastColor(const std::string& name, engine::Color fallback) {
  loadPalette();
  for (const auto& e : palette().entries)
    if (e.name == name) return e.contrast;
  return fallback;
}

// Width of the edge that high contrast draws round a plain surface panel, in canvas units:
// white keys and cards on the plain white background would otherwise not show where they
// are.
constexpr float kSurfaceOutline = 3;

// Outlines a plain panel of the surface colour (on), or takes the outline it was given off.
void visitOutline(engine::GameObject& object, HighContrastMemo*& memo, engine::Image& image,
                  bool on) {
  if (!on) {
    if (!memo || !memo->outlined) return;
    memo->outlined = false;
    if (image.outline() == kSurfaceOutline) image.setOutline(0, engine::Color::black());
    return;
  }
  if (image.sprite() || image.outline() > 0) return;
  if (!sameColor(image.color(), contrastColor("surface", engine::Color::white()))) return;
  if (!memo) memo = &object.add<HighContrastMemo>();
  memo->outlined = true;
  image.setOutline(kSurfaceOutline, contrastColor("text", engine::Color::black()));
}

void applyTo(engine::GameObject& object, bool on) {
  auto* memo = object.getComponent<HighContrastMemo>();
  if (auto* image = object.getComponent<engine::Image>()) {
    visit(object, memo, HighContrastMemo::kImage, image->color(), on,
          [image](engine::Color c) { image->setColor(c); });
    visitPicture(object, memo, *image, on);
    visitOutline(object, memo, *image, on);
  }
  if (auto* text = object.getComponent<engine::Text>())
    visit(object, memo, HighContrastMemo::kText, text->color(), on,
          [text](engine::Color c) { text->setColor(c); });
  if (auto* button = object.getComponent<engine::Button>()) {
    bool changed = false;
    auto state = [&](HighContrastMemo::Slot slot, engine::Color& field) {
      visit(object, memo, slot, field, on, [&](engine::Color c) {
        field = c;
        changed = true;
      });
    };
    state(HighContrastMemo::kButtonNormal, button->normalColor);
    state(HighContrastMemo::kButtonHighlighted, button->highlightedColor);
    state(HighContrastMemo::kButtonPressed, button->pressedColor);
    state(HighContrastMemo::kButtonDisabled, button->disabledColor);
    // The tint follows the state colours only when the target is set again.
    if (changed) button->setTargetGraphic(button->targetGraphic());
  }
  if (auto* camera = object.getComponent<engine::Camera>())
    visit(object, memo, HighContrastMemo::kCamera, camera->clearColor, on,
          [camera, &object](engine::Color c) {
            camera->clearColor = c;
            object.markDirty();
          });
  for (const auto& child : object.children()) applyTo(*child, on);
}

}  // namespace

void HighContrast::start() {
  // Off is how every scene file is written, so an off switch has nothing to undo here.
  if (!isOn()) return;
  if (engine::Scene* scene = gameObject().scene()) apply(scene->root(), true);
}

bool HighContrast::isOn() {
  if (!engine::hasContext() || !engine::context().prefs) return false;
  return engine::context().prefs->getInt(kPrefKey, 0) == 1;
}

void HighContrast::setOn(bool on) {
  if (!engine::hasContext()) return;
  engine::Context& c = engine::context();
  if (c.prefs) c.prefs->setInt(kPrefKey, on ? 1 : 0);
  if (c.engine && c.engine->scene()) apply(c.engine->scene()->root(), on);
}

engine::Color HighContrast::color(const std::string& name, engine::Color fallback) {
  loadPalette();
  const bool on = isOn();
  for (const auto& e : palette().entries)
    if (e.name == name) return on ? e.contrast : e.normal;
  return fallback;
}

engine::Color HighContrast::right() {
  return color("right", {0.18f, 0.62f, 0.31f, 1});
}

engine::Color HighContrast::wrong() {
  return color("wrong", {0.84f, 0.27f, 0.25f, 1});
}

std::optional<engine::Color> HighContrast::twin(engine::Color c) {
  loadPalette();
  for (const auto& e : palette().entries) {
    const bool match = e.normalHasAlpha ? sameColor(c, e.normal) : sameRgb(c, e.normal);
    if (!match) continue;
    engine::Color out = e.contrast;
    // A six-digit pair keeps the widget's own opacity.
    if (!e.normalHasAlpha && !e.contrastHasAlpha) out.a = c.a;
    return out;
  }
  return std::nullopt;
}

engine::SpritePtr HighContrast::picture(const engine::SpritePtr& own) {
  if (!own || !isOn()) return own;
  loadPalette();
  const auto it = palette().pictures.find(own->name);
  if (it == palette().pictures.end() || !engine::context().resources) return own;
  engine::SpritePtr standIn = engine::context().resources->sprite(it->second);
  return standIn ? standIn : own;
}

void HighContrast::apply(engine::GameObject& root, bool on) {
  try {
    applyTo(root, on);
  } catch (const std::exception& e) {
    Logs::exception(e, "HighContrast");
  }
}

void HighContrast::clearPalette() {
  palette().loaded = false;
  palette().entries.clear();
}

}  // namespace valomir
