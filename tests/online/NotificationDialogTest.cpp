// The maker's notices on the start screen, played through whole starts of the screen
// against the real notification server: first start, the day rule, "later" and a new
// message id, every message type's texts and buttons, the "no more" keys, links, pictures,
// and services that are down, slow or answer garbage.
#include <httplib.h>

#include <atomic>

#include "engine/Codec.h"
#include "engine/Focus.h"
#include "engine/Image.h"
#include "tests/online/OnlineWorld.h"

namespace online {
namespace {

using valomir::DialogNotification;

// nlohmann turns a braced list of pairs that start with a string into an object, so this gives
// {"notices": [...]}, the shape the server's notices file has.
nlohmann::json notices(std::vector<nlohmann::json> list) {
  return {{"notices", std::move(list)}};
}

// Sets no filter such as games, languages or minVersion, so the server offers the notice to
// whichever game asks.
nlohmann::json noticeEntry(const std::string& id, int type, const std::string& package,
                           const std::string& message, const std::string& picture = "") {
  return {
      {"id", id}, {"type", type}, {"package", package}, {"message", message}, {"picture", picture}};
}

// The order of the fields is id, type, package, message, picture id and the cached picture in
// Base64. Tests that index the result check the size first, since a saved record may have fewer
// fields.
std::vector<std::string> savedFields() {
  return DialogNotification::getSplitInformation();
}

// An in-process service whose answers the test writes, for the failures the maker's server
// never makes (garbage, error pages, five fields, a hang).
class ScriptedService {
 public:
  // The handlers keep `this`, so the object has to stay where it was built. The port is bound
  // before the thread starts, which makes base() valid at once, and the constructor returns when
  // the server is accepting requests.
  ScriptedService() {
    server_.Get("/notices", [this](const httplib::Request& req, httplib::Response& res) {
      // This runs on a server thread. The test sets the answer before start() and reads
      // `lastTarget` after fetched(), so the two do not overlap.
      lastTarget = req.target;
      ++requests;
      // The delay is slept in steps of 20 ms, 50 to the second, so 2 seconds are 100 steps.
      // Checking `stopping_` at each step lets the destructor end a hanging answer early.
      if (slowSeconds > 0)
        for (int i = 0; i < slowSeconds * 50 && !stopping_; ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.status = status;
      res.set_content(body, "application/json");
    });
    // The id in the query is ignored: whatever picture is asked for, the answer is `pictureBytes`.
    server_.Get("/picture", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(pictureBytes, "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedService() {
    // The order matters: the flag first frees a handler that is still sleeping, then stop() ends
    // the listening loop, and then the thread can be joined. A std::thread destroyed while still
    // joinable would end the whole program.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Left as they are, these fields make a healthy service with no notice to give. A test changes
  // them before the start that sends the request.
  std::string body = "[]";
  int status = 200;
  int slowSeconds = 0;
  std::string pictureBytes;
  std::string lastTarget;
  // Atomic because the server's thread counts while the test's thread reads.
  std::atomic<int> requests{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};

// Each start() plays one launch, while `prefs` lives on between them as it would on a player's
// machine. A test that loops over cases therefore has to put back the keys it depends on.
class NotificationTest : public OnlineWorld {
 protected:
  void SetUp() override {
    OnlineWorld::SetUp();
    // The scene must be registered before the first start(), which is why it is done here and not
    // in each test.
    resources.scenes["Start"] = startScene({"DialogNotification"});
  }
  // A saved notice that is due at the next start.
  void saveDue(const std::string& record) {
    // Marks the first start as past; without it the next start would count as the first and show
    // nothing.
    prefs.setInt(DialogNotification::FIRST_OPEN_KEY, 1);
    prefs.setString(DialogNotification::INFORMATION_KEY, record);
    // Zero ticks lie before any real day, so the day rule cannot hold the notice back.
    prefs.setString(DialogNotification::TICKS_KEY, "0");
  }
  void useScripted(const ScriptedService& s) {
    // The settings take just the address, so the service has to stay alive until the requests of
    // the last start are done. The picture address ends in "id=" because the picture id is
    // appended to it.
    settings.set(DialogNotification::PATH_NOTIFICATION, s.base() + "/notices");
    settings.set(DialogNotification::URL_IMAGE, s.base() + "/picture?export=view&id=");
  }
  // The numbers run against the roles: Button2 is the main button, Button1 the second and Button0
  // the third.
  engine::GameObject* mainButton() { return noticePart("ImageBackground/Buttons2/Button2"); }
  engine::GameObject* secondButton() { return noticePart("ImageBackground/Buttons2/Button1"); }
  engine::GameObject* thirdButton() { return noticePart("ImageBackground/Buttons2/Button0"); }
  engine::GameObject* titlePicture() {
    return noticePart("ImageBackground/PanelVertical/PanelSubtitle/ImageTitleMessage");
  }
  std::string title() {
    return textAt(noticePart("ImageBackground/PanelVertical/PanelSubtitle/TextTitleMessage"));
  }
  std::string message() { return textAt(noticePart("ImageBackground/PanelVertical/TextMessage")); }
  // The label of a button, or "-" when it is hidden.
  std::string label(engine::GameObject* button) {
    // The dash keeps a hidden button apart from one that is shown with an empty label.
    return shown(button) ? textAt(button) : std::string("-");
  }
};

TEST_F(NotificationTest, FirstStartShowsNothingThenTheNoticeShowsWithItsPicture) {
  NoticeServer server(scratchDir("notices"),
                      notices({noticeEntry("12", 3, "com.lumor.other", "Price Quiz 2", "quiz")}));
  ASSERT_TRUE(server.running());
  server.addPicture("quiz.png", engine::encodePng(picture(64, 48)));
  useServer(server);

  // The first start fetches a notice but shows none; what it saves is meant for the second start.
  start();
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(DialogNotification::shaMostrat());
  EXPECT_EQ(prefs.getInt(DialogNotification::FIRST_OPEN_KEY, 0), 1);
  // The request runs behind the screen, so the saved fields may be read only after fetched()
  // reports that it has ended.
  ASSERT_TRUE(fetched());
  std::vector<std::string> fields = savedFields();
  ASSERT_EQ(fields.size(), 6u);
  // Five fields are compared as text. The sixth is the picture re-encoded for the cache, so it is
  // checked by decoding it and comparing its size.
  EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 5),
            (std::vector<std::string>{"12", "3", "com.lumor.other", "Price Quiz 2", "quiz"}));
  engine::SpritePtr cached = DialogNotification::Base64ToSprite(fields[5]);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->width(), 64);
  EXPECT_EQ(cached->height(), 48);

  start();
  ASSERT_TRUE(noticeShown());
  EXPECT_TRUE(DialogNotification::shaMostrat());
  ASSERT_TRUE(shown(titlePicture()));
  engine::SpritePtr onScreen = titlePicture()->getComponent<engine::Image>()->sprite();
  ASSERT_NE(onScreen, nullptr);
  // Equal pixels show that the picture on screen is the one the first start cached.
  EXPECT_EQ(onScreen->image.rgba, cached->image.rgba);
  EXPECT_EQ(message(), "Price Quiz 2");
  EXPECT_EQ(label(mainButton()), "Download");
  EXPECT_EQ(label(secondButton()), "Later");
  EXPECT_EQ(label(thirdButton()), "No, thanks");

  // Downloading an announced app turns its notice down for good and opens the store.
  click(mainButton());
  EXPECT_FALSE(noticeShown());
  // The key is NO_MORE followed by the package and the id, here "com.lumor.other" and "12". The
  // same app announced under another id would have a key of its own.
  EXPECT_EQ(prefs.getInt("NO_MOREcom.lumor.other12", 0), 1);
  ASSERT_EQ(os.opened.size(), 1u);
  EXPECT_EQ(os.opened[0].rfind("https://", 0), 0u) << os.opened[0];
  // The request of the second start must end before the next launch. The server still offers
  // notice 12, so it is the NO_MORE key that keeps the third start quiet.
  ASSERT_TRUE(fetched());
  start();
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(DialogNotification::shaMostrat());
}

TEST_F(NotificationTest, TheSameNoticeKeepsItsCachedPicture) {
  NoticeServer server(scratchDir("notices"),
                      notices({noticeEntry("12", 3, "com.lumor.other", "Price Quiz 2", "quiz")}));
  ASSERT_TRUE(server.running());
  server.addPicture("quiz.png", engine::encodePng(picture(64, 48)));
  useServer(server);
  start();
  ASSERT_TRUE(fetched());
  // The whole record is kept as text, so the later comparison covers the picture as well as the
  // other fields.
  const std::string cached = DialogNotification::getInformation();
  ASSERT_EQ(savedFields().size(), 6u);
  engine::SpritePtr first = DialogNotification::Base64ToSprite(savedFields()[5]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 64);

  // The same notice again: the cache stays, even though the host now has another picture.
  server.addPicture("quiz.png", engine::encodePng(picture(20, 20)));
  start();
  ASSERT_TRUE(fetched());
  EXPECT_EQ(DialogNotification::getInformation(), cached);

  // Another picture id is another notice: its picture is fetched and replaces the old one.
  server.addPicture("quiz2.png", engine::encodePng(picture(30, 10)));
  // Only the picture id differs from the first notice. The id is still 12, so comparing ids alone
  // would miss the change.
  server.setNotices(notices({noticeEntry("12", 3, "com.lumor.other", "Price Quiz 2", "quiz2")}));
  start();
  ASSERT_TRUE(fetched());
  ASSERT_EQ(savedFields().size(), 6u);
  EXPECT_EQ(savedFields()[4], "quiz2");
  engine::SpritePtr now = DialogNotification::Base64ToSprite(savedFields()[5]);
  ASSERT_NE(now, nullptr);
  // 30 is the width of quiz2; 64 would mean the old cache was kept, and 20 that the replaced quiz
  // file was fetched.
  EXPECT_EQ(now->width(), 30);
}

TEST_F(NotificationTest, OnceALaunchAndEscapeClosesItAsAModalDialog) {
  // The older saved form: six fields parted by ";", here with an empty picture id and an empty
  // cache.
  saveDue("41;5;com.lumor.other;Hello players;;");
  start();
  ASSERT_TRUE(noticeShown());
  ASSERT_TRUE(eng->focus().anyOpen()) << "the notice holds the keys";
  eng->keyPressed({"Escape"});
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(eng->focus().anyOpen());
  // Back on the start screen in the same launch: it does not come again, though it is due.
  ASSERT_TRUE(eng->loadSceneNow("Start"));
  eng->frame(0.0);
  EXPECT_FALSE(noticeShown());
  start();  // the next launch
  // Escape leaves the day alone. Had it saved today as "later" does, this start on the same day
  // would show nothing.
  EXPECT_TRUE(noticeShown());
}

TEST_F(NotificationTest, AHugeMessageIsCutToFitItsBox) {
  // 60 * 1024 makes a message of 61,440 bytes, with no blank at which a line could break.
  saveDue("42;5;com.lumor.other;" + std::string(60 * 1024, 'x') + ";;");
  start();
  ASSERT_TRUE(noticeShown());
  // The 3 is the ellipsis, one character that takes three bytes in UTF-8. It is added after the
  // cut, so the total may pass the limit by that much.
  EXPECT_LE(message().size(), DialogNotification::MAX_MESSAGE_BYTES + 3);
  EXPECT_EQ(message().substr(message().size() - 3), "\u2026");
  auto* box = noticePart("ImageBackground")->getComponent<engine::Image>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->mask()) << "nothing of the text draws outside the box";
}

TEST_F(NotificationTest, EachTypeShowsItsTextsAndButtons) {
  struct Case {
    std::string type, text;
    std::string title, message, main, second, third;
    bool subtitle;
  };
  const std::vector<Case> cases = {
      {"1", "Update now", "", "Update now", "Download", "-", "-", false},
      {"2", "A new version", "", "A new version", "OK", "Close", "-", false},
      {"3", "Price Quiz 2", "", "Price Quiz 2", "Download", "Later", "No, thanks", true},
      {"4", "Thanks for playing", "", "Thanks for playing", "OK", "-", "-", false},
      {"5", "  Hello players  ", "", "Hello players", "OK", "Close", "-", false},
      {"6", "Price Quiz 2", "New free game!", "Try Price Quiz 2, our new game. It's free!",
       "Download", "Later", "No, thanks", true},
      {"7", "Big sale: https://example.org/sale", "Big sale", "https://example.org/sale", "OK",
       "Close", "-", true},
      {"9", "Something new", "", "Something new", "OK", "Close", "-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + c.type);
    // The record names a picture but its sixth field is empty, as when the picture could not be
    // fetched. The subtitle panel can therefore show while the picture in it stays hidden.
    saveDue("40;" + c.type + ";com.lumor.other;" + c.text + ";pic;");
    start();
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(label(mainButton()), c.main);
    EXPECT_EQ(label(secondButton()), c.second);
    EXPECT_EQ(label(thirdButton()), c.third);
    EXPECT_EQ(shown(noticePart("ImageBackground/PanelVertical/PanelSubtitle")), c.subtitle);
    EXPECT_FALSE(shown(titlePicture()));  // nothing cached yet
  }
}

TEST_F(NotificationTest, RecordsThatAreNeverShown) {
  struct Case {
    const char* why;
    std::string record;
  };
  // 70000 cut to 16 bits would become 4464, a positive number like the 9 that does show, so the
  // range must be checked before the value is narrowed. The five-field record lacks the last ";"
  // and with it the cache field. A type 7 text without ": " cannot be split into title and link.
  const std::vector<Case> cases = {
      {"type 0", "41;0;com.lumor.other;Hidden;;"},
      {"negative type", "42;-3;com.lumor.other;Hidden;;"},
      {"type not a number", "43;five;com.lumor.other;Hidden;;"},
      {"type beyond 16 bits", "44;70000;com.lumor.other;Hidden;;"},
      {"five fields", "45;5;com.lumor.other;Hidden;pic"},
      {"link without \": \"", "46;7;com.lumor.other;Sale https://example.org;;"},
      {"turned down", "47;5;com.lumor.turned;Hidden;;"},
      {"app installed", "48;3;com.lumor.installed;Hidden;;"},
  };
  // The key joins package and id, so it turns down record 47 and none of the others.
  prefs.setInt("NO_MOREcom.lumor.turned47", 1);
  os.installed.insert("com.lumor.installed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    saveDue(c.record);
    start();
    EXPECT_FALSE(noticeShown());
    // The flag must stay clear too, as code that asks it would otherwise believe a notice is up.
    EXPECT_FALSE(DialogNotification::shaMostrat());
  }
  // The same record shows once its app is gone.
  os.installed.clear();
  saveDue("48;3;com.lumor.installed;Shown;;");
  start();
  EXPECT_TRUE(noticeShown());
}

TEST_F(NotificationTest, LaterWaitsForTheNextCalendarDay) {
  saveDue("50;5;com.lumor.valomir;Hello;;");
  setNow("2025-03-10T12:00:00");
  start();
  ASSERT_TRUE(noticeShown());
  click(secondButton());
  EXPECT_FALSE(noticeShown());
  // What is saved is the date alone: pressed at noon, it still equals the ticks of 2025-03-10 at
  // midnight. That is what makes the wait a matter of calendar days.
  EXPECT_EQ(prefs.getString(DialogNotification::TICKS_KEY),
            std::to_string(engine::ticksOfDate(2025, 3, 10)));

  // Almost twelve hours after the press it is still the same day. Two minutes later, at 00:01, the
  // date has changed and the notice is due, long before 24 hours are over.
  setNow("2025-03-10T23:59:00");
  start();
  EXPECT_FALSE(noticeShown());
  setNow("2025-03-11T00:01:00");
  start();
  EXPECT_TRUE(noticeShown());
  // The main button records nothing: the notice comes back at the next start.
  click(mainButton());
  start();
  EXPECT_TRUE(noticeShown());
}

TEST_F(NotificationTest, ANewMessageIdAfterLaterIsDueAtTheNextStart) {
  NoticeServer server(scratchDir("notices"),
                      notices({noticeEntry("1", 5, "com.lumor.valomir", "First news")}));
  ASSERT_TRUE(server.running());
  useServer(server);
  start();  // first start: nothing shown, "First news" fetched
  ASSERT_TRUE(fetched());
  start();
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(message(), "First news");
  click(secondButton());  // "close" on 2025-03-10
  ASSERT_TRUE(fetched());

  // The same notice again changes nothing: it waits for tomorrow.
  start();
  EXPECT_FALSE(noticeShown());
  ASSERT_TRUE(fetched());
  EXPECT_NE(prefs.getString(DialogNotification::TICKS_KEY), "0");

  server.setNotices(notices({noticeEntry("2", 5, "com.lumor.valomir", "Second news")}));
  // This start still goes by the saved "First news", closed earlier today. The new notice arrives
  // behind it, replaces the record and sets the day to "0", so it can show at the next start
  // without waiting for tomorrow.
  start();
  EXPECT_FALSE(noticeShown());
  ASSERT_TRUE(fetched());
  EXPECT_EQ(prefs.getString(DialogNotification::TICKS_KEY), "0");
  start();  // the same day
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(message(), "Second news");
}

TEST_F(NotificationTest, TypeZeroIsSavedButNeverShown) {
  NoticeServer server(scratchDir("notices"),
                      notices({noticeEntry("60", 0, "com.lumor.valomir", "Silent")}));
  ASSERT_TRUE(server.running());
  useServer(server);
  start();
  ASSERT_TRUE(fetched());
  // The record is complete, with empty picture and cache fields, so it is the type 0 that keeps
  // the next start quiet.
  EXPECT_EQ(DialogNotification::getSplitInformation(),
            (std::vector<std::string>{"60", "0", "com.lumor.valomir", "Silent", "", ""}));
  start();
  EXPECT_FALSE(noticeShown());
}

TEST_F(NotificationTest, ThirdButtonTurnsTheNoticeDownForGood) {
  // Type 6 has all three buttons; a type without the third could not be turned down this way.
  saveDue("70;6;com.lumor.quiz;Price Quiz 2;;");
  start();
  ASSERT_TRUE(noticeShown());
  click(thirdButton());
  EXPECT_FALSE(noticeShown());
  EXPECT_EQ(prefs.getInt("NO_MOREcom.lumor.quiz70", 0), 1);
  // The main button of an announced app also writes the NO_MORE key but opens the store; turning
  // the notice down must open nothing.
  EXPECT_TRUE(os.opened.empty());
  // Two days later a "later" would have run out, so a notice that stays away now was turned down
  // for good.
  setNow("2025-03-12T09:00:00");
  start();
  EXPECT_FALSE(noticeShown());
}

TEST_F(NotificationTest, ALinkOpensOnlyWhenItIsAWebAddress) {
  struct Case {
    std::string record;
    std::vector<std::string> opened;
  };
  // The part after ": " is the link, and it is opened unchanged, query included. The last two are
  // links of another kind: the notice shows and closes as usual, but nothing is handed to the
  // system.
  const std::vector<Case> cases = {
      {"80;7;com.lumor.valomir;Big sale: https://example.org/sale?x=1;;",
       {"https://example.org/sale?x=1"}},
      {"81;7;com.lumor.valomir;Read: http://example.org/news;;", {"http://example.org/news"}},
      {"82;7;com.lumor.valomir;Write to us: mailto:maker@example.org;;", {}},
      {"83;7;com.lumor.valomir;Run: file:///etc/passwd;;", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // The list grows with each opened address, so it is emptied to hold this case's result alone.
    os.opened.clear();
    saveDue(c.record);
    start();
    ASSERT_TRUE(noticeShown());
    click(mainButton());
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(os.opened, c.opened);
  }
}

TEST_F(NotificationTest, WithoutABodyNothingShowsAndTheFlagStaysClear) {
  // The notice object has no children, so there is no ImageBackground to fill or show.
  resources.scenes["Bare"] = R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Notice", "components": [{"type": "DialogNotification"}]}]}]})";
  saveDue("90;5;com.lumor.valomir;Hello;;");
  // shaMostrat() gives a reference, so the test can set the flag. Starting from true proves that
  // the creation clears it; from false the check below would pass without that.
  DialogNotification::shaMostrat() = true;  // cleared by the creation
  ASSERT_TRUE(eng->loadSceneNow("Bare"));
  eng->frame(0.0);
  EXPECT_FALSE(DialogNotification::shaMostrat());
}

TEST_F(NotificationTest, TheRequestCarriesTheGamesFactsAndEscapesTheSavedId) {
  ScriptedService service;
  useScripted(service);
  prefs.setInt(DialogNotification::FIRST_OPEN_KEY, 1);
  // The saved id has blanks at both ends and the characters &, = and #. It is sent trimmed and
  // escaped, as %26, %3D and %23; sent raw, it would add a second platform value and the # would
  // cut off the rest of the query.
  prefs.setString(DialogNotification::INFORMATION_KEY, " 7&platform=Evil#x ;5;p;m;;");
  prefs.setString(DialogNotification::TICKS_KEY, std::to_string(engine::ticksOfDate(2025, 3, 10)));
  // The language goes out twice, as `language` and as `lang`.
  prefs.setString(valomir::Idioma::IDIOMA, "ca");
  start();
  ASSERT_TRUE(fetched());
  EXPECT_EQ(service.lastTarget,
            "/notices?package=com.lumor.valomir&platform=Linux&language=ca"
            "&lastDialogId=7%26platform%3DEvil%23x&version=100&lang=ca");
  ASSERT_NE(notice(), nullptr);
  notice()->debug = true;
  // requestUrl() only builds the address, so the debug platform "NO" can be checked without
  // sending another request.
  EXPECT_NE(notice()->requestUrl("http://x/y").find("&platform=NO&"), std::string::npos);
}

TEST_F(NotificationTest, WithoutAServiceNothingIsFetched) {
  saveDue("91;5;com.lumor.valomir;Hello;;");
  start();
  EXPECT_TRUE(noticeShown());
  // With no address to ask, the fetch still has to count as finished, or waiting for it would run
  // into its limit.
  ASSERT_TRUE(fetched());
  EXPECT_TRUE(logged("no notification service is set"));
  EXPECT_EQ(DialogNotification::getInformation(), "91;5;com.lumor.valomir;Hello;;");
}

TEST_F(NotificationTest, AServiceThatFailsLeavesTheSavedNoticeAlone) {
  struct Case {
    const char* why;
    std::string body;
    int status;
    int slowSeconds;
  };
  // Two and four fields are too few; five is the least that gets saved. The HTML page and the junk
  // each split into a single field. The last two bodies are complete notices, so only the status
  // 500 and the delay can be what turns them down.
  const std::vector<Case> cases = {
      {"html error page", "<html><body>Service error</body></html>", 200, 0},
      {"empty answer", "", 200, 0},
      {"no notice", "[]", 200, 0},
      {"null", "null", 200, 0},
      {"two fields", R"(["1","5"])", 200, 0},
      {"four fields", R"(["1","5","p","m"])", 200, 0},
      {"binary junk", std::string("\x89\x00\xff\xfe;;\",\"", 10), 200, 0},
      {"notice behind an error status", R"(["9","5","p","Error page","",""])", 500, 0},
      {"slower than the time-out", R"(["9","5","p","Too late","",""])", 200, 2},
  };
  const std::string record = "1;5;com.lumor.valomir;Saved notice;;";
  const std::string today = std::to_string(engine::ticksOfDate(2025, 3, 10));
  // The service takes 2 seconds for the slow case, five times these 400 ms, so the time-out is
  // sure to come first.
  settings.set(DialogNotification::TIMEOUT_SETTING, 400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new service for each case starts its request count at zero, and useScripted() then points
    // the settings at its new port.
    ScriptedService service;
    service.body = c.body;
    service.status = c.status;
    service.slowSeconds = c.slowSeconds;
    useScripted(service);
    prefs.setInt(DialogNotification::FIRST_OPEN_KEY, 1);
    prefs.setString(DialogNotification::INFORMATION_KEY, record);
    // Today's date makes a wrong save visible twice over: an accepted notice with a new id would
    // replace the record and set the day to "0".
    prefs.setString(DialogNotification::TICKS_KEY, today);  // pressed "later" today
    // The 300 ms allowed below are less than the 400 ms time-out, so a start that waited for the
    // slow service would fail.
    const auto before = std::chrono::steady_clock::now();
    start();
    // The screen never waits for the service.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    ASSERT_TRUE(fetched());
    // One request for one start: a failed answer is not asked for again.
    EXPECT_EQ(service.requests, 1);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(DialogNotification::getInformation(), record);
    EXPECT_EQ(prefs.getString(DialogNotification::TICKS_KEY), today);
  }
}

TEST_F(NotificationTest, AServiceThatIsDownLeavesTheSavedNoticeAlone) {
  int port = 0;
  {
    // The inner braces matter: leaving them destroys the probe and closes its port, so the
    // connection is refused at once instead of running into the time-out.
    httplib::Server probe;  // a port that was free a moment ago, now closed
    port = probe.bind_to_any_port("127.0.0.1");
  }
  // Binding gives a negative number when it fails, and that would make a meaningless address
  // below.
  ASSERT_GT(port, 0);
  settings.set(DialogNotification::PATH_NOTIFICATION,
               "http://127.0.0.1:" + std::to_string(port) + "/notices");
  const std::string record = "1;5;com.lumor.valomir;Saved notice;;";
  saveDue(record);
  start();
  EXPECT_TRUE(noticeShown());  // the saved notice needs no network
  ASSERT_TRUE(fetched());
  EXPECT_EQ(DialogNotification::getInformation(), record);
  EXPECT_EQ(prefs.getString(DialogNotification::TICKS_KEY), "0");
  EXPECT_TRUE(logged("notification request failed"));
}

TEST_F(NotificationTest, AFiveFieldAnswerIsSavedButNeitherShownNorGivenAPicture) {
  ScriptedService service;
  service.body = R"(["3","3","com.lumor.other","Five","quiz"])";
  // The service does have a good picture, so an absent sixth field means that none was asked for
  // or kept.
  service.pictureBytes = engine::encodePng(picture(8, 8));
  useScripted(service);
  start();
  ASSERT_TRUE(fetched());
  EXPECT_EQ(DialogNotification::getSplitInformation(),
            (std::vector<std::string>{"3", "3", "com.lumor.other", "Five", "quiz"}));
  start();
  EXPECT_FALSE(noticeShown());
  ASSERT_TRUE(fetched());
  // The second start received the same five fields again, and they are still saved without a
  // sixth.
  EXPECT_EQ(DialogNotification::getSplitInformation(),
            (std::vector<std::string>{"3", "3", "com.lumor.other", "Five", "quiz"}));
}

TEST_F(NotificationTest, APictureThatIsNotAnImageIsNeverCached) {
  // Forty bytes hold the 8-byte signature, the whole 25-byte header chunk and a little of the next
  // chunk. The size reads as a proper 4 x 4, so just decoding the file can show that it is broken.
  std::string fakePng = engine::encodePng(picture(4, 4)).substr(0, 40) + "not the rest";
  struct Case {
    const char* why;
    std::string bytes;
  };
  // 1100 x 1000 is 1,100,000 pixels, above 1024 x 1024, which is 1,048,576; the file itself is a
  // sound PNG.
  const std::vector<Case> cases = {
      {"text", "<html>moved</html>"},
      {"PNG signature, broken file", fakePng},
      {"too many pixels", engine::encodePng(picture(1100, 1000))},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The case before left a saved notice and a used first start behind. Both are undone so that
    // each case begins like a new installation.
    prefs.setInt(DialogNotification::FIRST_OPEN_KEY, 0);
    prefs.deleteKey(DialogNotification::INFORMATION_KEY);
    ScriptedService service;
    service.body = R"(["5","3","com.lumor.other","Price Quiz 2","bad",""])";
    service.pictureBytes = c.bytes;
    useScripted(service);
    start();
    ASSERT_TRUE(fetched());
    // The notice itself is kept when its picture is refused; its cache field simply stays empty.
    EXPECT_EQ(DialogNotification::getSplitInformation(),
              (std::vector<std::string>{"5", "3", "com.lumor.other", "Price Quiz 2", "bad", ""}));
    start();
    ASSERT_TRUE(noticeShown());
    EXPECT_FALSE(shown(titlePicture()));
    EXPECT_TRUE(shown(noticePart("ImageBackground/PanelVertical/PanelSubtitle")));
    EXPECT_EQ(message(), "Price Quiz 2");
    // The second start asks the same service again, so its request has to end before `service` is
    // destroyed at the end of the loop body.
    ASSERT_TRUE(fetched());
  }
}

TEST_F(NotificationTest, ALatePictureNeverBringsBackAnOlderNotice) {
  // Needed to have a live notice object. The answers are then handed to it directly, which fixes
  // their order without depending on the timing of real requests.
  start();
  ASSERT_NE(notice(), nullptr);
  engine::HttpResponse png;
  png.ok = true;
  png.status = 200;
  png.body = engine::encodePng(picture(16, 16));
  // These are the fields of the notice the picture was requested for. By the time the picture
  // comes, the saved record is already another notice, and writing these fields back would undo
  // it.
  const std::vector<std::string> older = {"1", "3", "com.lumor.a", "Old", "picA", ""};
  const std::string newer = "2;3;com.lumor.b;New;picB;";
  prefs.setString(DialogNotification::INFORMATION_KEY, newer);
  notice()->handleImageAnswer(older, png);
  EXPECT_EQ(DialogNotification::getInformation(), newer);

  // The picture of the saved notice goes into it.
  notice()->handleImageAnswer({"2", "3", "com.lumor.b", "New", "picB", ""}, png);
  std::vector<std::string> fields = savedFields();
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[3], "New");
  engine::SpritePtr sprite = DialogNotification::Base64ToSprite(fields[5]);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width(), 16);
}

// The saved record keeps any text as it came: a ";" in a message (or in any field) comes
// back in its own field, and a record saved in the older ";" form still reads.
TEST_F(NotificationTest, AnyTextRoundTripsThroughTheSavedRecord) {
  // Each record attacks one separator: ";" from the older form, `","` between quotes as in a list,
  // and an id that starts with "[" and could be taken for the list form. The backslash and quote
  // must also return unchanged.
  const std::vector<std::vector<std::string>> records = {
      {"50", "5", "com.lumor.other", "Hi; there; players", "pic", ""},
      {"51", "5", "com.lumor.other", "quote \" back\\slash \",\" and ;", "", "AAAA"},
      {"52;x", "5", "pkg;with;semicolons", "text", "p;i;c", "b;6;4"},
      {"[53]", "5", "com.lumor.other", "starts like a list", "", ""},
  };
  for (const auto& fields : records) {
    SCOPED_TRACE(fields[3]);
    DialogNotification::saveInformation(fields);
    EXPECT_EQ(DialogNotification::getSplitInformation(), fields);
    // The single-field getters must find id and package by the same splitting; a plain cut at ";"
    // would give "52" for the id "52;x".
    EXPECT_EQ(DialogNotification::getIdNotificationSaved(), fields[0]);
    EXPECT_EQ(DialogNotification::getPackageNameNotificationSaved(), fields[2]);
  }
  // Written straight to the key, since saveInformation() need not produce the older form.
  prefs.setString(DialogNotification::INFORMATION_KEY, "54;5;com.lumor.other;Old form;pic;");
  EXPECT_EQ(DialogNotification::getSplitInformation(),
            (std::vector<std::string>{"54", "5", "com.lumor.other", "Old form", "pic", ""}));

  // Shown at the next start with its ";" in place.
  DialogNotification::saveInformation(
      {"55", "5", "com.lumor.other", "Save 10%; today only", "", ""});
  prefs.setInt(DialogNotification::FIRST_OPEN_KEY, 1);
  prefs.setString(DialogNotification::TICKS_KEY, "0");
  start();
  ASSERT_TRUE(noticeShown());
  EXPECT_EQ(message(), "Save 10%; today only");
}

}  // namespace
}  // namespace online
