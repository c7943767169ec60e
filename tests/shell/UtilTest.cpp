// The shell toolbox: toasts one at a time, delayed actions, the sleep switch, links and
// their desktop fallbacks, sharing to the clipboard (with a screenshot), the report mail.
#include <filesystem>
#include <fstream>

#include "core/Idioma.h"
#include "engine/Codec.h"
#include "engine/ImageData.h"
#include "shell/IphoneId.h"
#include "shell/Platform.h"
#include "shell/Util.h"
#include "tests/coins/TestWorld.h"

namespace {

using testworld::World;
using valomir::IphoneId;
using valomir::Platform;
using valomir::Util;

// Google Test builds a new fixture object for each TEST_F, so the world's members start over in
// each test. Time moves here only through run(), which makes the waits below exact sums.
class Toasts : public World {};

// Toasts queue behind the visible one and start when it ends. The first lasts from 0 to 1.5 s, so
// the second, asked for at 1.0 s, is up from about 1.5 to 3.0 s.
TEST_F(Toasts, ALaterToastWaitsForTheOneOnScreen) {
  open("WalletScene");
  Util::showToast(host(), "first", 1.5f);
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_EQ(toasts()[0]->name(), "Toast");
  EXPECT_EQ(toastText(), "first");
  run(1.0);
  // A share confirmation while the first is up is not lost: it follows.
  Util::showToast(host(), "second", 1.5f);
  // Were this copy queued as well, a toast would still be up until about 4.5 s, and the check for
  // no toasts at 3.2 s would fail.
  Util::showToast(host(), "second", 1.5f);  // the same text waits once
  EXPECT_EQ(toasts().size(), 1u);
  EXPECT_EQ(toastText(), "first");
  // Now at 1.4 s, just short of the first toast's end; the next step crosses it, to 1.6 s.
  run(0.4);
  EXPECT_EQ(toastText(), "first") << "the first keeps its whole time";
  run(0.2);
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_EQ(toastText(), "second");
  // Now at 2.9 s: the second toast's 1.5 s count from when it appeared, not from when it was asked
  // for. Otherwise it would have gone at 2.5 s.
  run(1.3);
  EXPECT_EQ(toastText(), "second");
  run(0.3);
  EXPECT_TRUE(toasts().empty()) << "the repeated text was shown once";
  EXPECT_FALSE(Util::isToastShown());
  // Asked for once the queue has run dry, so this must show at once; a queue still believing a
  // toast is up would hold it back.
  Util::showToast(host(), "third", 1.5f);
  EXPECT_EQ(toastText(), "third");
}

// Opening a scene drops both the toast on screen and the one queued behind it. The 2 s that follow
// cover both 1 s durations, so a surviving queue entry would show up.
TEST_F(Toasts, WaitingToastsGoWithTheirScreen) {
  open("WalletScene");
  Util::showToast(host(), "first", 1.0f);
  Util::showToast(host(), "second", 1.0f);
  open("WalletScene");
  EXPECT_TRUE(toasts().empty());
  run(2.0);
  EXPECT_TRUE(toasts().empty()) << "nothing of the old screen comes back";
}

// A toast's end must not depend on its host staying active: a routine stopped with the host would
// leave the toast up and block those queued behind it. It still goes between 0.9 and 1.1 s, and a
// null host is accepted with the same timing.
TEST_F(Toasts, AToastWhoseHostWentStillEndsOnTime) {
  open("WalletScene");
  Util::showToast(host(), "orphan", 1.0f);
  find("Canvas/Host")->setActive(false);  // the host's routine ends with it
  run(0.9);
  EXPECT_EQ(toastText(), "orphan");
  run(0.2);
  EXPECT_TRUE(toasts().empty());
  Util::showToast(nullptr, "no host", 0.5f);
  EXPECT_EQ(toastText(), "no host");
  run(0.6);
  EXPECT_TRUE(toasts().empty());
}

// An unknown template name gives null and leaves no half-made toast, so callers of showToastFrom
// must be ready for a null result.
TEST_F(Toasts, AMissingTemplateShowsNothing) {
  open("WalletScene");
  EXPECT_EQ(Util::showToastFrom(host(), "NoSuchToast", "x", 1), nullptr);
  EXPECT_TRUE(toasts().empty());
}

class Delays : public World {};

// The 0.5 s delay is bracketed by checks at 0.46 and 0.56 s; the 2 s afterwards would reveal a
// repeating action.
TEST_F(Delays, ActionRunsOnceAfterItsTime) {
  open("WalletScene");
  int calls = 0;
  Util::delayAction(host(), 0.5f, [&] { ++calls; });
  run(0.46);
  EXPECT_EQ(calls, 0);
  run(0.1);
  EXPECT_EQ(calls, 1);
  run(2);
  EXPECT_EQ(calls, 1);
}

// A pending action is cancelled when its host goes inactive, unlike a toast, which lives on. A
// host that is already inactive, or null, gets nothing scheduled, and the action is not run at
// once either.
TEST_F(Delays, ActionEndsWithItsHost) {
  open("WalletScene");
  int calls = 0;
  Util::delayAction(host(), 0.5f, [&] { ++calls; });
  find("Canvas/Host")->setActive(false);
  run(1);
  EXPECT_EQ(calls, 0);
  Util::delayAction(host(), 0.1f, [&] { ++calls; });  // not live: dropped
  Util::delayAction(nullptr, 0.1f, [&] { ++calls; });
  run(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(Delays, ScreenSleepSwitch) {
  Util::screenOn();
  EXPECT_TRUE(screen.keepAwake());
  Util::screenOff();
  EXPECT_FALSE(screen.keepAwake());
}

class Links : public World {};

// Market links are rewritten to web addresses before the scheme check: details keeps its id,
// search keeps its query and gains &c=apps, and any other market action is refused. The scheme is
// matched without regard to case.
TEST_F(Links, StoreAppLinksBecomeWebPagesAndOnlyWebAndMailOpen) {
  struct Case {
    const char* link;
    const char* opened;  // null: refused
  };
  const Case cases[] = {
      {"market://details?id=com.lumor.other",
       "https://play.google.com/store/apps/details?id=com.lumor.other"},
      {"MARKET://details?id=x", "https://play.google.com/store/apps/details?id=x"},
      {"market://search?q=pub:Lumor+Games",
       "https://play.google.com/store/search?q=pub:Lumor+Games&c=apps"},
      {"itms-apps://itunes.apple.com/app/id1234567890", "https://apps.apple.com/app/id1234567890"},
      {"https://example.org/news?a=1", "https://example.org/news?a=1"},
      {"http://example.org/", "http://example.org/"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"javascript:alert(1)", nullptr},
      {"file:///etc/passwd", nullptr},
      {"market://launch?id=x", nullptr},
      {"intent://scan/#Intent;end", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // Both records are emptied for each case, so that an earlier link cannot satisfy or spoil the
    // next check.
    os.attempts.clear();
    os.opened.clear();
    Util::goToURL(c.link);
    if (c.opened) {
      EXPECT_EQ(os.opened, std::vector<std::string>{c.opened}) << c.link;
    } else {
      EXPECT_TRUE(os.attempts.empty()) << c.link;  // never handed to the system
    }
  }
  EXPECT_TRUE(logged("link refused, only http, https and mailto open: javascript"));
  EXPECT_FALSE(logged("alert(1)"));  // the rest of a refused link stays out of the log
}

TEST_F(Links, ALinkThatCannotBeOpenedSaysSo) {
  open("WalletScene");
  Util::goToURL("https://example.org/");
  EXPECT_TRUE(toasts().empty()) << "an opened link says nothing";
  os.failOpens = true;  // nothing to open links with
  Util::goToURL("https://example.org/");
  EXPECT_EQ(toastText(), valomir::Idioma::getText("link_failed"));
  // Gives the first failure toast time to leave; its text is the same, so it would satisfy the
  // next check by itself.
  run(2.1);
  Util::goToURL("javascript:alert(1)");
  EXPECT_EQ(toastText(), valomir::Idioma::getText("link_failed")) << "a refused link too";
}

// Both rate calls must open the same page. Linux gets a search by name, Android the app's own
// page, and the iPhone the page built from gameIdStatic.
TEST_F(Links, RateAndMoreGamesPerPlatform) {
  settings.set("gameIdStatic", "1234567890");
  struct Case {
    const char* platform;
    const char* rate;
    const char* mine;
  };
  const Case cases[] = {
      {"Linux", "https://play.google.com/store/search?q=Lumor%20Games&c=apps",
       "https://play.google.com/store/search?q=Lumor%20Games&c=apps"},
      {"Android", "https://play.google.com/store/apps/details?id=com.lumor.valomir",
       "https://play.google.com/store/search?q=pub:Lumor+Games&c=apps"},
      {"IPhonePlayer", "https://apps.apple.com/app/id1234567890", nullptr},
  };
  for (const Case& c : cases) {
    app.platform = c.platform;
    os.opened.clear();
    Util::goToRateApp();
    Util::goToRateThisApp();
    Util::goToMyAPPs();
    std::vector<std::string> expected{c.rate, c.rate};
    // A null entry adds nothing, so the exact comparison also proves that goToMyAPPs opened no
    // link on the iPhone, where it only logs the absent setting.
    if (c.mine) expected.push_back(c.mine);
    EXPECT_EQ(os.opened, expected) << c.platform;
  }
  EXPECT_TRUE(logged("appleDeveloperPage is not set"));
}

// The package name is escaped as one query value: & becomes %26, = becomes %3D and # becomes %23.
// Left raw, &c=evil would be a second parameter and #x a fragment.
TEST_F(Links, APackageFromOutsideCannotReshapeTheLink) {
  app.platform = "Android";
  Util::goToRateApp("com.other.game&c=evil#x");
  EXPECT_EQ(os.opened,
            std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.other.game%26c%3Devil%23x"});
}

// The numeric id replaces the package name only when the package is this game's and the platform
// is one of the two Apple ones tried; otherwise the argument comes back unchanged.
TEST_F(Links, IphoneIdOnlyForThisGameOnApplePlatforms) {
  settings.set("gameIdStatic", "1234567890");
  struct Case {
    const char* platform;
    const char* pakage;
    const char* id;
  };
  for (Case c : {Case{"IPhonePlayer", "com.lumor.valomir", "1234567890"},
                 Case{"OSXEditor", "com.lumor.valomir", "1234567890"},
                 Case{"IPhonePlayer", "com.lumor.other", "com.lumor.other"},
                 Case{"Android", "com.lumor.valomir", "com.lumor.valomir"},
                 Case{"Linux", "com.lumor.valomir", "com.lumor.valomir"}}) {
    app.platform = c.platform;
    EXPECT_EQ(IphoneId::getIphoneId(c.pakage), c.id) << c.platform << " " << c.pakage;
  }
  app.platform = "IPhonePlayer";
  // An id that is not all digits is not used, since it would end up inside a store link; the
  // package name is returned as if no id were set.
  settings.set("gameIdStatic", "12345&x=1");
  EXPECT_EQ(IphoneId::getIphoneId("com.lumor.valomir"), "com.lumor.valomir");
}

// The answers overlap: isIPhone also holds for OSXPlayer and OSXEditor, and OSXEditor is an editor
// as well. Code that branches on isIPhone therefore runs on the desktop Apple platforms too.
TEST_F(Links, PlatformQuestions) {
  struct Case {
    const char* platform;
    bool android, iphone, osEditor, winEditor;
  };
  for (Case c :
       {Case{"Linux", false, false, false, false}, Case{"Android", true, false, false, false},
        Case{"IPhonePlayer", false, true, false, false},
        Case{"OSXPlayer", false, true, false, false}, Case{"OSXEditor", false, true, true, false},
        Case{"WindowsEditor", false, false, false, true}}) {
    app.platform = c.platform;
    EXPECT_EQ(Platform::isAndroid(), c.android) << c.platform;
    EXPECT_EQ(Platform::isIPhone(), c.iphone) << c.platform;
    EXPECT_EQ(Platform::isOSEditor(), c.osEditor) << c.platform;
    EXPECT_EQ(Platform::isWINEditor(), c.winEditor) << c.platform;
  }
}

class Sharing : public World {};

// The shared text is the message, a blank and the download link. Without an argument a default
// message is used.
TEST_F(Sharing, ShareTextGoesOnTheClipboardWithTheDownloadLink) {
  open("WalletScene");
  Util::share();
  EXPECT_EQ(os.clip,
            "I play Valomir; Valomir rocks "
            "https://play.google.com/store/apps/details?id=com.lumor.valomir");
  EXPECT_EQ(toastText(), "Text copied");
  // The setting is a prefix to which the package name is appended, so it has to end where the id
  // belongs. It is read at each share, which is why changing it between two calls takes effect.
  settings.set("storeWebPage", "https://store.example/app?id=");
  run(2);
  Util::share("Score 900!");
  EXPECT_EQ(os.clip, "Score 900! https://store.example/app?id=com.lumor.valomir");
}

// When the system offers a share sheet, the clipboard and its toast are skipped altogether. No
// frame is captured here, so the screenshot share hands over text without a file path.
TEST_F(Sharing, AShareSheetTakesTheTextAndNothingSaysItWasCopied) {
  open("WalletScene");
  os.sheet = true;
  Util::share("Score 900!");
  Util::shareWithScreenShot("Look");
  EXPECT_EQ(os.sheetTexts,
            (std::vector<std::string>{
                "Score 900! https://play.google.com/store/apps/details?id=com.lumor.valomir",
                "Look https://play.google.com/store/apps/details?id=com.lumor.valomir"}));
  EXPECT_EQ(os.clip, "") << "the clipboard is left as it was";
  EXPECT_TRUE(toasts().empty()) << "the sheet is the answer; nothing was copied";
}

TEST_F(Sharing, DownloadLinkOnApplePlatformsUsesTheAppStoreId) {
  settings.set("gameIdStatic", "1234567890");
  app.platform = "IPhonePlayer";
  EXPECT_EQ(Util::getDownloadLink(), "https://apps.apple.com/app/id1234567890");
  app.platform = "Linux";
  EXPECT_EQ(Util::getDownloadLink(),
            "https://play.google.com/store/apps/details?id=com.lumor.valomir");
}

// Follows a picture through the whole path: captured frame, PNG named after the clock, path on a
// second clipboard line, and the file decoded again to compare pixels.
TEST_F(Sharing, ScreenshotIsWrittenToTheDataFolderAndItsPathShared) {
  open("WalletScene");
  engine::ImageData frame;
  frame.width = 4;
  frame.height = 3;
  frame.rgba.assign(4 * 3 * 4, 0);
  // Steps over four bytes per pixel and sets only the first, so alpha stays 0 and the check for
  // 255 at the end proves that sharing forces it.
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) frame.rgba[i] = 200;  // red, alpha 0
  screen.frame = frame;
  setNow("2025-03-10T09:05:07");
  Util::shareWithScreenShot("Look");
  const auto file = app.dataDir / "2025-03-10-090507.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(os.clip, "Look https://play.google.com/store/apps/details?id=com.lumor.valomir\n" +
                         file.string());
  // Binary mode keeps the PNG bytes as they are; a text stream may translate line ends on some
  // systems.
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoded = engine::decodeImage(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 4);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->rgba[0], 200);
  EXPECT_EQ(decoded->rgba[3], 255);  // shared opaque
}

TEST_F(Sharing, WithoutACapturedFrameTheTextAloneIsShared) {
  open("WalletScene");
  Util::shareWithScreenShot("Look");
  EXPECT_EQ(os.clip, "Look https://play.google.com/store/apps/details?id=com.lumor.valomir");
  // A missing folder and an empty one both pass. exists() has to come first, because is_empty()
  // throws for a path that is not there.
  EXPECT_FALSE(std::filesystem::exists(app.dataDir) && !std::filesystem::is_empty(app.dataDir));
}

// Each field after the year is padded to two digits, so 3, 4, 5 gives 030405 and names sort in
// time order. Two shots within the same second get the same name.
TEST(ScreenshotName, IsTheLocalTimeWithSeconds) {
  EXPECT_EQ(Util::screenshotFileName({2025, 1, 2, 3, 4, 5}), "2025-01-02-030405.png");
  EXPECT_EQ(Util::screenshotFileName({2024, 12, 31, 23, 59, 59}), "2024-12-31-235959.png");
}

class Mail : public World {};

// The report opens as a mailto link whose body ends with the package, the language and the
// version. Line ends are CRLF, escaped as %0D%0A.
TEST_F(Mail, ReportLinkIsEscapedAndCarriesTheAppFacts) {
  settings.set("supportMail", "help@lumor.example");
  app.version = "1.2.3";
  Util::SendEmail();
  ASSERT_EQ(os.opened.size(), 1u);
  const std::string body = "\r\ncom.lumor.valomir\r\nen\r\n\r\n--- Valomir 1.2.3 ---\r\n\r\n";
  EXPECT_EQ(os.opened[0],
            "mailto:help@lumor.example?subject=Game%20bugs&body=" + engine::percentEscape(body));
  // Mail programs may show a plus in a mailto link literally, so blanks have to be %20.
  EXPECT_EQ(os.opened[0].find('+'), std::string::npos);
  os.opened.clear();
  // The user's own text comes first in the body. Its & must become %26, or the mail program would
  // take the rest as another field.
  Util::SendEmail("a+b & c=d?");
  ASSERT_EQ(os.opened.size(), 1u);
  EXPECT_NE(os.opened[0].find("&body=a%2Bb%20%26%20c%3Dd%3F%0D%0A"), std::string::npos);
}

// The ?cc= part would add a recipient through the setting, so the whole address is dropped. The
// mail still opens, with the recipient left blank for the user to fill in.
TEST_F(Mail, AnAddressThatIsNotPlainIsLeftOut) {
  settings.set("supportMail", "help@x.example?cc=all@x.example");
  Util::SendEmail();
  ASSERT_EQ(os.opened.size(), 1u);
  EXPECT_EQ(os.opened[0].rfind("mailto:?subject=Game%20bugs&body=", 0), 0u);
  EXPECT_TRUE(logged("supportMail is not a plain mail address"));
}

// Unlike form encoding, a blank never becomes a plus, and a real plus becomes %2B. Escaping goes
// byte by byte over UTF-8, so ñ gives two groups, %C3%B1.
TEST(MyEscapeURL, BlanksReadPercentTwenty) {
  EXPECT_EQ(Util::MyEscapeURL("Game bugs"), "Game%20bugs");
  EXPECT_EQ(Util::MyEscapeURL("a+b"), "a%2Bb");
  EXPECT_EQ(Util::MyEscapeURL("ñ/?"), "%C3%B1%2F%3F");
}

}  // namespace
