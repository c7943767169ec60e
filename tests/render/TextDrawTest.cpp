// Texts drawn through SDL_ttf: inside their rect, wrapped, broken at newlines, shrunk to fit,
// aligned, coloured; and the cache of rendered texts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TextCache.h"
#include "tests/render/RenderFixture.h"

namespace rendertest {
namespace {

std::string textObject(const std::string& text, float w, float h, const std::string& extra = "",
                       float x = 0, float y = 0) {
  return "[{\"name\": \"T\", \"position\": [" + std::to_string(x) + "," + std::to_string(y) +
         ",0], \"size\": [" + std::to_string(w) + "," + std::to_string(h) +
         "], \"components\": [{\"type\": \"Text\", \"text\": \"" + text +
         "\", \"color\": \"#FFFFFF\", \"fontSize\": 40" + extra + "}]}]";
}

// The rect of object T in a 720 x 1280 picture.
Box rectOf(float x, float y, float w, float h) {
  return {static_cast<int>(360 + x - w / 2), static_cast<int>(640 - y - h / 2),
          static_cast<int>(360 + x + w / 2), static_cast<int>(640 - y + h / 2)};
}

bool inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

const std::string kLong =
    "The quick brown fox jumps over the lazy dog while the price of the lipstick keeps "
    "going up and up";

TEST_F(RenderTest, TextDrawsInsideItsRectOnly) {
  loadObjects(textObject("Hello 123", 400, 100, "", 50, 100));
  const Box box = changedBox(draw(), kBlack);
  ASSERT_FALSE(box.empty()) << errors();
  EXPECT_TRUE(inside(box, rectOf(50, 100, 400, 100)));
  EXPECT_GT(box.width(), 100);  // nine glyphs at 40 units are far wider than that
  EXPECT_GT(box.height(), 20);
}

TEST_F(RenderTest, TextHasItsColour) {
  loadObjects(
      "[{\"name\": \"Bg\", \"size\": [720, 1280], \"components\": [{\"type\": \"Image\", "
      "\"color\": \"#FFFFFF\"}]}, {\"name\": \"T\", \"size\": [600, 200], "
      "\"components\": [{\"type\": \"Text\", \"text\": \"IIIII\", \"fontSize\": 120, "
      "\"color\": \"#FF0000\"}]}]");
  const auto img = draw();
  int red = 0, other = 0;
  for (int y = 540; y < 740; ++y)
    for (int x = 60; x < 660; ++x) {
      const Rgba p = pixel(img, x, y);
      if (p == kRed)
        ++red;
      else if (p.r < 250 || std::abs(p.g - p.b) > 2)
        ++other;  // edges mix red with white: full red, equal green and blue
    }
  EXPECT_GT(red, 500);
  EXPECT_EQ(other, 0);
}

TEST_F(RenderTest, LongTextWrapsToMoreLinesAndStaysInside) {
  loadObjects(textObject("Short", 500, 600));
  const Box shortBox = changedBox(draw(), kBlack);
  loadObjects(textObject(kLong, 500, 600));
  const Box longBox = changedBox(draw(), kBlack);
  ASSERT_FALSE(shortBox.empty());
  ASSERT_FALSE(longBox.empty());
  EXPECT_GT(longBox.height(), 3 * shortBox.height());  // several lines
  EXPECT_TRUE(inside(longBox, rectOf(0, 0, 500, 600)));
  EXPECT_GT(longBox.width(), 400);  // lines fill most of the width
}

TEST_F(RenderTest, NewlinesBreakLines) {
  loadObjects(textObject("AB", 600, 600));
  const Box one = changedBox(draw(), kBlack);
  loadObjects(textObject("AB\\nAB\\nAB", 600, 600));
  const Box three = changedBox(draw(), kBlack);
  EXPECT_NEAR(three.width(), one.width(), 2);
  EXPECT_GT(three.height(), 2.5 * one.height());
}

TEST_F(RenderTest, UnwrappedTextStaysOnOneLine) {
  loadObjects(textObject("one two three four", 2000, 600, ", \"wrap\": false"));
  const Box box = changedBox(draw(), kBlack);
  loadObjects(textObject("one", 2000, 600, ", \"wrap\": false"));
  const Box word = changedBox(draw(), kBlack);
  EXPECT_NEAR(box.height(), word.height(), 12);  // same line height, descenders aside
  EXPECT_GT(box.width(), 3 * word.width());
}

TEST_F(RenderTest, OverflowingTextShrinksToFitItsBox) {
  // At full size the long text needs many lines; the box holds about two, so the text
  // shrinks (not below half) and nothing is cut.
  loadObjects(textObject(kLong, 600, 120));
  const Box box = changedBox(draw(), kBlack);
  ASSERT_FALSE(box.empty());
  EXPECT_TRUE(inside(box, rectOf(0, 0, 600, 120)));
  loadObjects(textObject(kLong, 600, 2000));
  const Box roomy = changedBox(draw(), kBlack);
  EXPECT_LT(box.height(), roomy.height());
}

TEST_F(RenderTest, WordTooWideShrinksRatherThanBreaking) {
  // "Responder" at 40 is about 200 units wide; in a 160-wide tall box it must stay one word
  // on one line, smaller, rather than lose its last letters to a second line.
  loadObjects(textObject("Responder", 2000, 400));
  const Box wide = changedBox(draw(), kBlack);
  loadObjects(textObject("Responder", 160, 400));
  const Box narrow = changedBox(draw(), kBlack);
  ASSERT_FALSE(narrow.empty());
  EXPECT_LE(narrow.width(), 160);
  EXPECT_LE(narrow.height(), wide.height());  // one line, not two
  EXPECT_LT(narrow.width(), wide.width());
}

TEST_F(RenderTest, WordTooWideEvenAtHalfSizeIsBrokenNotCut) {
  loadObjects(textObject("Supercalifragilistic", 120, 600));
  const Box box = changedBox(draw(), kBlack);
  ASSERT_FALSE(box.empty());
  EXPECT_TRUE(inside(box, rectOf(0, 0, 120, 600)));
}

TEST_F(RenderTest, ShrinkingStopsAtHalfTheSize) {
  // A box far too small: the text is drawn at half size rather than vanishing.
  loadObjects(textObject("W", 400, 4));
  const Box tiny = changedBox(draw(), kBlack);
  loadObjects(textObject("W", 400, 400, ", \"fontSize\": 20"));
  const Box half = changedBox(draw(), kBlack);
  ASSERT_FALSE(tiny.empty());
  EXPECT_NEAR(tiny.width(), half.width(), 2);
}

struct AlignCase {
  const char* name;
  const char* align;
  const char* valign;
  // Expected gap to the rect's edges: small (< 12) on the named sides.
  bool nearLeft, nearRight, nearTop, nearBottom;
};

void PrintTo(const AlignCase& c, std::ostream* out) {
  *out << c.name;
}

class TextAlignment : public RenderTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, TextSitsAgainstTheAlignedEdges) {
  const AlignCase c = GetParam();
  loadObjects(textObject(
      "Mm", 600, 400,
      std::string(", \"align\": \"") + c.align + "\", \"valign\": \"" + c.valign + "\""));
  const Box box = changedBox(draw(), kBlack);
  const Box rect = rectOf(0, 0, 600, 400);
  ASSERT_FALSE(box.empty());
  EXPECT_EQ(box.x0 - rect.x0 < 12, c.nearLeft) << box.x0;
  EXPECT_EQ(rect.x1 - box.x1 < 12, c.nearRight) << box.x1;
  EXPECT_EQ(box.y0 - rect.y0 < 20, c.nearTop) << box.y0;
  EXPECT_EQ(rect.y1 - box.y1 < 20, c.nearBottom) << box.y1;
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignment,
    ::testing::Values(AlignCase{"LeftTop", "left", "top", true, false, true, false},
                      AlignCase{"RightBottom", "right", "bottom", false, true, false, true},
                      AlignCase{"CenterMiddle", "center", "middle", false, false, false, false},
                      AlignCase{"LeftBottom", "left", "bottom", true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, BoldTextIsHeavier) {
  auto ink = [&](const std::string& extra) {
    loadObjects(textObject("Heavy", 600, 200, extra));
    const auto img = draw();
    long sum = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) sum += img.rgba[i];
    return sum;
  };
  EXPECT_GT(ink(", \"bold\": true"), ink("") * 1.15);
}

TEST_F(RenderTest, ScaledParentScalesText) {
  loadObjects(textObject("Scale", 600, 200));
  const Box full = changedBox(draw(), kBlack);
  loadObjects("[{\"name\": \"P\", \"scale\": [0.5, 0.5, 1], \"children\": " +
              textObject("Scale", 600, 200) + "}]");
  const Box half = changedBox(draw(), kBlack);
  ASSERT_FALSE(half.empty()) << errors();
  EXPECT_NEAR(half.width(), full.width() / 2.0, 4);
}

TEST_F(RenderTest, ChangedTextIsDrawnAgainAndUnusedTextsAreDropped) {
  loadObjects(textObject("1", 400, 200));
  auto* text = obj("T").getComponent<engine::Text>();
  const Box one = changedBox(draw(), kBlack);
  text->setText("1111");
  const Box four = changedBox(draw(), kBlack);
  EXPECT_GT(four.width(), 3 * one.width());
  // Each text drawn once sits in the cache; after a few frames without them only the
  // current one is left.
  for (int i = 0; i < 20; ++i) {
    text->setText(std::to_string(i));
    draw();
  }
  EXPECT_LE(renderer->cachedTexts(), engine::TextCache::kKeepFrames + 2);
  for (unsigned i = 0; i <= engine::TextCache::kKeepFrames + 1; ++i) draw();
  EXPECT_EQ(renderer->cachedTexts(), 1u);
}

TEST_F(RenderTest, MissingFontIsLoggedAndTheDefaultFaceUsed) {
  loadObjects(textObject("Hello", 400, 100, ", \"font\": \"NoSuchFace\""));
  const Box box = changedBox(draw(), kBlack);
  EXPECT_FALSE(box.empty());
  EXPECT_NE(errors().find("NoSuchFace"), std::string::npos);
}

TEST_F(RenderTest, IdleSceneNeedsNoRedrawUntilSomethingChanges) {
  loadObjects(textObject("Idle", 400, 100));
  engine->frame(1.0 / 60);
  draw();
  engine->clearRedraw();
  engine->frame(1.0 / 60);
  EXPECT_FALSE(engine->needsRedraw());
  obj("T").getComponent<engine::Text>()->setText("Busy");
  EXPECT_TRUE(engine->needsRedraw());
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST(TextCacheFonts, ManySizesKeepABoundedSetOfFontsOpen) {
  engine::Log log;
  log.setStderrLevel(engine::LogLevel::Error);
  engine::TextCache cache(log);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(target, nullptr);
  engine::TextRequest req;
  req.text = "Zoom";
  req.font = std::filesystem::path(VALOMIR_SOURCE_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf";
  req.widthPx = 4000;
  req.heightPx = 4000;
  int lastHeight = 0;
  for (int size = 10; size < 90; ++size) {
    req.sizePx = size;
    const engine::TextImage* img = cache.get(target, req);
    ASSERT_NE(img, nullptr) << size;
    EXPECT_GE(img->height, lastHeight);  // a bigger size is never smaller
    lastHeight = img->height;
    cache.endFrame();
    EXPECT_LE(cache.openFonts(), engine::TextCache::kMaxFonts);
  }
  // A size whose font was closed opens again.
  req.sizePx = 10;
  req.text = "Again";
  EXPECT_NE(cache.get(target, req), nullptr);
  cache.clear();
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}

// What the renderer reports of each text it lays out, against what it draws: the sizes, a
// text too big even at half size, a word broken between letters, and clipping by a mask and
// by the canvas edge.
TEST_F(RenderTest, TheLayoutOfEachDrawnTextIsReportedAsDrawn) {
  struct Case {
    const char* what;
    std::string objects;
    int used;  // expected size in pixels; 0: smaller than asked
    bool fits, brokeWord, clipped;
  };
  const std::string masked =
      "[{\"name\": \"M\", \"size\": [200, 200], \"components\": [{\"type\": \"Image\", "
      "\"color\": \"#000000\", \"mask\": true}], \"children\": " +
      textObject("Hello world", 400, 100) + "}]";
  const Case cases[] = {
      {"room to spare", textObject("Hello", 400, 100), 40, true, false, false},
      {"shrunk to fit", textObject(kLong, 600, 120), 0, true, false, false},
      {"too big even at half size", textObject(kLong, 300, 60), 20, false, false, false},
      {"a word broken", textObject("Supercalifragilistic", 120, 600), 40, true, true, false},
      {"cut by a mask", masked, 40, true, false, true},
      {"past the canvas edge", textObject("Hello world", 400, 100, "", 300, 0), 40, true, false,
       true},
  };
  std::vector<engine::DrawnText> drawn;
  renderer->recordTexts(&drawn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadObjects(c.objects);
    const Box box = changedBox(draw(), kBlack);
    ASSERT_EQ(drawn.size(), 1u) << errors();
    const engine::DrawnText& t = drawn.front();
    EXPECT_EQ(t.object->name(), "T");
    EXPECT_EQ(t.wantedPx, 40);
    if (c.used)
      EXPECT_EQ(t.usedPx, c.used);
    else
      EXPECT_LT(t.usedPx, 40);
    EXPECT_EQ(t.fits, c.fits);
    EXPECT_EQ(t.brokeWord, c.brokeWord);
    EXPECT_EQ(t.box.contains(t.glyphs, 1), c.fits);
    EXPECT_EQ(!t.visible.contains(t.glyphs), c.clipped);
    // What was drawn lies within the reported glyphs and what clipping lets show.
    ASSERT_FALSE(box.empty());
    const engine::PixelRect ink{box.x0, box.y0, box.x1, box.y1};
    EXPECT_TRUE(t.glyphs.contains(ink, 1));
    EXPECT_TRUE(t.visible.contains(ink));
  }
  renderer->recordTexts(nullptr);
  draw();
  EXPECT_EQ(drawn.size(), 1u) << "recording stopped";
}

}  // namespace
}  // namespace rendertest
