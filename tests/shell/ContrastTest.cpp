// Every text of every screen is readable: drawn as a player sees it (the default 450x800
// window), each text is measured against what is drawn behind it, pixel by pixel under its
// glyphs, in the default palette and in high contrast. A text needs 4.5:1, or 3:1 from 24
// pixels up (the WCAG thresholds). A text's glyphs are the pixels that change when that
// text alone is hidden; their cores (at least 90% of the largest change, so not the
// anti-aliased edges) are compared as drawn, overlays and fading included, with the same
// pixels drawn without the text. A text nothing shows (covered) is not measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "core/GamePref.h"
#include "core/Idioma.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "language/TextToSpeechLumor.h"
#include "shell/HighContrast.h"
#include "shell/LargeText.h"
#include "tests/support/InProcessGame.h"

namespace {

namespace fs = std::filesystem;
using valomir::HighContrast;

constexpr int kWidth = 450, kHeight = 800;  // the game's default window
constexpr float kPixelsPerUnit = kHeight / 1280.0f;

double channel(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const std::uint8_t* rgb) {
  return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}

double ratio(const std::uint8_t* a, const std::uint8_t* b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(const std::uint8_t* rgb) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return out;
}

// A text's worst contrast over its glyphs, and where it was found.
struct Measure {
  bool seen = false;
  double worst = 1e9;
  std::string fg, bg;
};

// Each glyph-core pixel as drawn against the same pixel drawn without the text.
Measure measure(const engine::ImageData& shown, const engine::ImageData& hidden) {
  Measure m;
  // A pixel's change when the text is hidden; the glyphs' cores change the most. A text
  // whose colour is close to its background changes little, and is measured all the same.
  auto change = [&](std::size_t i) {
    int diff = 0;
    for (int k = 0; k < 3; ++k)
      diff = std::max(diff, std::abs(int(shown.rgba[i + k]) - int(hidden.rgba[i + k])));
    return diff;
  };
  int most = 0;
  for (std::size_t i = 0; i + 3 < shown.rgba.size(); i += 4) most = std::max(most, change(i));
  if (most == 0) return m;  // nothing of the text shows
  for (std::size_t i = 0; i + 3 < shown.rgba.size(); i += 4) {
    if (change(i) * 10 < most * 9) continue;  // an anti-aliased edge, not the glyph itself
    const std::uint8_t* bg = &hidden.rgba[i];
    const std::uint8_t* fg = &shown.rgba[i];
    const double r = ratio(fg, bg);
    m.seen = true;
    if (r < m.worst) {
      m.worst = r;
      m.fg = hex(fg);
      m.bg = hex(bg);
    }
  }
  return m;
}

// A box of pixels, left and top inclusive, right and bottom exclusive.
struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
  bool empty() const { return right <= left || bottom <= top; }
};

std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
  return os << "[" << b.left << "," << b.top << " .. " << b.right << "," << b.bottom << "]";
}

// The pixels that hiding a text changes: where its glyphs are drawn.
PixelBox changedPixels(const engine::ImageData& shown, const engine::ImageData& hidden) {
  PixelBox b;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * shown.width + x) * 4;
      if (std::memcmp(&shown.rgba[i], &hidden.rgba[i], 3) == 0) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x + 1);
      b.bottom = std::max(b.bottom, y + 1);
    }
  }
  return b;
}

// An object's rect in pixels of the drawn picture.
PixelBox pixelBoxOf(const engine::GameObject& o, const engine::CanvasLayout& layout) {
  const engine::Affine2 m = o.worldMatrix();
  const float w = o.transform().size.x / 2, h = o.transform().size.y / 2;
  PixelBox b;
  for (engine::Vec2 corner : {engine::Vec2{-w, -h}, {w, -h}, {-w, h}, {w, h}}) {
    const engine::Vec2 p = layout.toPixels(m.apply(corner));
    b.left = std::min(b.left, static_cast<int>(std::floor(p.x)));
    b.right = std::max(b.right, static_cast<int>(std::ceil(p.x)));
    b.top = std::min(b.top, static_cast<int>(std::floor(p.y)));
    b.bottom = std::max(b.bottom, static_cast<int>(std::ceil(p.y)));
  }
  return b;
}

// One screen as a player meets it: a scene, what is done on it, and the part of it whose
// texts are read (an open menu dims what lies under it on purpose).
struct Screen {
  const char* name;
  const char* scene;
  std::function<void(valomir::AppContext&)> act;
  const char* readRoot;
};

class Contrast : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("valomir-contrast-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    app_.reset();
    testsupport::forgetRun();
    fs::remove_all(dir_);
  }
  void start(const std::string& scene, bool largeText = false,
             int gameMode = valomir::GamePref::TEMA_JOC_1_NUMBERS) {
    app_.reset();
    std::string error;
    app_ = testsupport::startInProcess({dir_ / "data", "en", 3, scene}, error);
    ASSERT_TRUE(app_) << error;
    app_->prefs().setInt(HighContrast::kPrefKey, GetParam() ? 1 : 0);
    app_->prefs().setInt(valomir::LargeText::kPrefKey, largeText ? 1 : 0);
    valomir::GamePref::saveGameMode(gameMode);
    ASSERT_TRUE(app_->loadStartScene());
    app_->engine().advance(4);
  }

  // Every shown text of `screen` measured; one line per text that falls short.
  std::vector<std::string> shortfalls(const Screen& screen, int& measured) {
    std::vector<std::string> out;
    start(screen.scene);
    if (::testing::Test::HasFatalFailure()) return out;
    if (screen.act) screen.act(*app_);
    engine::Scene* scene = app_->engine().scene();
    if (scene == nullptr) {
      out.push_back(std::string(screen.name) + ": the scene did not load");
      return out;
    }
    engine::GameObject* root = screen.readRoot ? scene->find(screen.readRoot) : &scene->root();
    if (root == nullptr) {
      out.push_back(std::string(screen.name) + ": no " + screen.readRoot);
      return out;
    }
    engine::Renderer renderer(*app_->ctx().resources, app_->log());
    const auto shown = renderer.renderImage(scene, kWidth, kHeight);
    if (!shown) {
      out.push_back(std::string(screen.name) + ": not drawn");
      return out;
    }
    for (engine::Text* text : root->getComponentsInChildren<engine::Text>()) {
      if (!text->enabled() || !text->gameObject().activeInHierarchy() || text->text().empty())
        continue;
      const engine::Color own = text->color();
      text->setColor({own.r, own.g, own.b, 0});
      const auto hidden = renderer.renderImage(scene, kWidth, kHeight);
      text->setColor(own);
      if (!hidden) continue;
      const Measure m = measure(*shown, *hidden);
      if (!m.seen) continue;
      ++measured;
      const bool large = text->fontSize() * kPixelsPerUnit >= 24;
      const double needed = large ? 3.0 : 4.5;
      if (m.worst + 1e-9 < needed) {
        std::ostringstream line;
        line << screen.name << ": " << text->gameObject().path() << " \"" << text->text() << "\" "
             << m.fg << " on " << m.bg << " is " << std::round(m.worst * 100) / 100 << ":1, needs "
             << needed << ":1";
        out.push_back(line.str());
      }
    }
    return out;
  }

  fs::path dir_;
  std::unique_ptr<valomir::AppContext> app_;
};

void openMenu(valomir::AppContext& app) {
  engine::GameObject* button = app.engine().scene()->find("Canvas/Shell/Menu/ButtonMenu");
  ASSERT_NE(button, nullptr);
  std::string why;
  ASSERT_TRUE(app.engine().click(*button, &why)) << why;
  app.engine().advance(1);
}

TEST_P(Contrast, EveryTextOfEveryScreenIsReadable) {
  const Screen screens[] = {
      {"start", "MainScene", nullptr, nullptr},
      {"menu", "MainScene", openMenu, "Canvas/Shell/Menu/VerticalLayout"},
      {"categories", "GameSceneSelect", nullptr, nullptr},
      {"question", "GameSceneGame1", nullptr, nullptr},
      {"two products", "GameSceneGame2", nullptr, nullptr},
      {"summary", "FinishScene", nullptr, nullptr},
      {"daily challenge", "DailyScene", nullptr, nullptr},
      {"statistics", "StatsScene", nullptr, nullptr},
  };
  std::vector<std::string> failures;
  for (const Screen& screen : screens) {
    int measured = 0;
    const auto found = shortfalls(screen, measured);
    failures.insert(failures.end(), found.begin(), found.end());
    EXPECT_GT(measured, 0) << screen.name << ": no text was measured";
  }
  std::string report;
  for (const auto& f : failures) report += "  " + f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts too faint:\n" << report;
}

// With large text on, every shown text keeps its glyphs inside its own box: the texts grow
// where their boxes leave room and shrink back where they would overflow.
TEST_P(Contrast, WithLargeTextEveryTextStaysInsideItsBox) {
  std::vector<std::string> overflows;
  int measured = 0;
  for (const char* sceneName : {"MainScene", "GameSceneSelect", "GameSceneGame1", "GameSceneGame2",
                                "FinishScene", "DailyScene", "StatsScene"}) {
    start(sceneName, /*largeText=*/true);
    if (::testing::Test::HasFatalFailure()) return;
    engine::Scene* scene = app_->engine().scene();
    ASSERT_NE(scene, nullptr) << sceneName;
    ASSERT_FLOAT_EQ(app_->ctx().textScale, valomir::LargeText::kScale);
    engine::Renderer renderer(*app_->ctx().resources, app_->log());
    const auto shown = renderer.renderImage(scene, kWidth, kHeight);
    ASSERT_TRUE(shown);
    const engine::CanvasLayout layout = engine::Renderer::layout(scene, kWidth, kHeight);
    for (engine::Text* text : scene->root().getComponentsInChildren<engine::Text>()) {
      if (!text->enabled() || !text->gameObject().activeInHierarchy() || text->text().empty())
        continue;
      const engine::Color own = text->color();
      text->setColor({own.r, own.g, own.b, 0});
      const auto hidden = renderer.renderImage(scene, kWidth, kHeight);
      text->setColor(own);
      ASSERT_TRUE(hidden);
      const PixelBox glyphs = changedPixels(*shown, *hidden);
      if (glyphs.empty()) continue;
      ++measured;
      const PixelBox box = pixelBoxOf(text->gameObject(), layout);
      constexpr int kSlack = 2;  // rounding of the box and of the glyphs' edges
      if (glyphs.left < box.left - kSlack || glyphs.right > box.right + kSlack ||
          glyphs.top < box.top - kSlack || glyphs.bottom > box.bottom + kSlack) {
        std::ostringstream line;
        line << sceneName << ": " << text->gameObject().path() << " \"" << text->text()
             << "\" draws " << glyphs << " outside its box " << box;
        overflows.push_back(line.str());
      }
    }
  }
  EXPECT_GT(measured, 50);
  std::string report;
  for (const auto& f : overflows) report += "  " + f + "\n";
  EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts overflow:\n" << report;
}

// How much of a button's edge a player can see: along the middle of every side (rounded
// corners left out), the share of places where the pixel just outside the button meets 3:1
// (the WCAG threshold for a control's edge) against the button's rim (its outline, if any)
// or against its fill a few pixels further in.
double visibleEdgeShare(const engine::ImageData& img, const PixelBox& b) {
  constexpr int kFill = 6;
  int places = 0, clear = 0;
  auto at = [&](int x, int y) {
    return &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  };
  // (x, y) just inside the edge, (dx, dy) pointing out of the button.
  auto compare = [&](int x, int y, int dx, int dy) {
    const int xo = x + 3 * dx, yo = y + 3 * dy;
    if (xo < 0 || yo < 0 || xo >= img.width || yo >= img.height) return;
    ++places;
    const auto* outside = at(xo, yo);
    if (ratio(at(x, y), outside) >= 3.0 ||
        ratio(at(x - kFill * dx, y - kFill * dy), outside) >= 3.0)
      ++clear;
  };
  const int w = b.right - b.left, h = b.bottom - b.top;
  for (int x = b.left + w / 5; x < b.right - w / 5; ++x) {
    compare(x, b.top + 1, 0, -1);
    compare(x, b.bottom - 2, 0, 1);
  }
  for (int y = b.top + h / 5; y < b.bottom - h / 5; ++y) {
    compare(b.left + 1, y, -1, 0);
    compare(b.right - 2, y, 1, 0);
  }
  return places ? static_cast<double>(clear) / places : 1.0;
}

// In high contrast a player can see where every white button is: the number keys and the
// price buttons have the surface colour, and sit on a background of the same white, so
// their edge must show.
class HighContrastEdges : public Contrast {};

TEST_P(HighContrastEdges, EveryWhiteButtonShowsItsEdge) {
  struct Case {
    const char* scene;
    int mode;
  };
  const Case cases[] = {
      {"MainScene", 1},      {"GameSceneSelect", 1}, {"GameSceneGame1", 1}, {"GameSceneGame1", 2},
      {"GameSceneGame1", 3}, {"GameSceneGame1", 4},  {"GameSceneGame2", 1}, {"FinishScene", 1},
      {"DailyScene", 1},     {"StatsScene", 1},
  };
  std::vector<std::string> faint;
  int measured = 0;
  for (const Case& c : cases) {
    start(c.scene, false, c.mode);
    if (::testing::Test::HasFatalFailure()) return;
    const engine::Color surface = HighContrast::color("surface", engine::Color::white());
    engine::Scene* scene = app_->engine().scene();
    ASSERT_NE(scene, nullptr) << c.scene;
    engine::Renderer renderer(*app_->ctx().resources, app_->log());
    const auto shown = renderer.renderImage(scene, kWidth, kHeight);
    ASSERT_TRUE(shown);
    const engine::CanvasLayout layout = engine::Renderer::layout(scene, kWidth, kHeight);
    for (engine::Button* button : scene->root().getComponentsInChildren<engine::Button>()) {
      engine::Image* image = button->targetGraphic();
      if (!button->enabled() || !button->gameObject().activeInHierarchy() || !image ||
          !image->enabled() || image->sprite() || image->color() != surface)
        continue;
      const PixelBox box = pixelBoxOf(image->gameObject(), layout);
      if (box.right - box.left < 20 || box.bottom - box.top < 20 || box.left < 0 || box.top < 0 ||
          box.right > kWidth || box.bottom > kHeight)
        continue;
      ++measured;
      const double share = visibleEdgeShare(*shown, box);
      if (share < 0.9) {
        std::ostringstream line;
        line << c.scene << " (mode " << c.mode << "): " << button->gameObject().path()
             << " shows 3:1 along " << std::round(share * 100) << "% of its edge";
        faint.push_back(line.str());
      }
    }
  }
  EXPECT_GT(measured, 20) << "the number keys and price buttons alone are more";
  std::string report;
  for (const auto& f : faint) report += "  " + f + "\n";
  EXPECT_TRUE(faint.empty()) << faint.size() << " buttons without a visible edge:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Palettes, Contrast, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HighContrast" : "Default"; });
// The default palette sets its white keys on a tinted background; high contrast on white.
INSTANTIATE_TEST_SUITE_P(Palette, HighContrastEdges, ::testing::Values(true),
                         [](const auto&) { return "HighContrast"; });

}  // namespace
