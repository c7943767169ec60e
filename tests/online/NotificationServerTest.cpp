// The maker's notification server on its own: which notice each game, language, platform
// and version gets, how it writes the answer, what it refuses, and the pictures it serves.
#include <httplib.h>

#include "engine/Http.h"
#include "tests/online/OnlineWorld.h"

namespace online {
namespace {

class NotificationServerTest : public testing::Test {
 protected:
  // Each test works in a folder of its own. The server is a local variable of the test, so it is
  // gone before TearDown() removes the folder.
  void SetUp() override { dir = scratchDir("server"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The answer to a game's request with these values.
  std::string ask(const NoticeServer& server, const std::string& package,
                  const std::string& platform, const std::string& language,
                  const std::string& version) {
    // The values go into the address unescaped, so tests have to pass plain ones. The last id is
    // left empty and the language is sent under both of its names.
    engine::HttpResponse r = http.get(server.pathNotification() + "?package=" + package +
                                      "&platform=" + platform + "&language=" + language +
                                      "&lastDialogId=&version=" + version + "&lang=" + language);
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    // After a failure the body is still returned and compared.
    EXPECT_TRUE(r.ok) << r.error;
    return r.body;
  }
  std::filesystem::path dir;
  engine::CurlHttp http;
};

TEST_F(NotificationServerTest, AnswersTheFirstNoticeThatApplies) {
  // A filter that is absent lets everyone through. A message is either one text for all languages
  // or a text for each, with "default" standing in for languages that are not listed.
  nlohmann::json file = {{"notices", nlohmann::json::array({
                                         {{"id", "1"},
                                          {"type", 2},
                                          {"package", "com.lumor.valomir"},
                                          {"message", "Update to 1.2"},
                                          {"games", {"com.lumor.valomir"}},
                                          {"maxVersion", 110}},
                                         {{"id", "2"},
                                          {"type", 3},
                                          {"package", "com.lumor.quiz"},
                                          {"message", {{"es", "Nuevo juego"}, {"en", "New game"}}},
                                          {"picture", "quiz_icon"},
                                          {"platforms", {"Android", "Linux"}}},
                                         {{"id", "3"},
                                          {"type", 5},
                                          {"package", "com.lumor.valomir"},
                                          {"message", {{"fr", "Bonjour"}, {"default", "Hello"}}},
                                          {"languages", {"fr", "de"}},
                                          {"minVersion", 100}},
                                     })}};
  NoticeServer server(dir, file);
  ASSERT_TRUE(server.running());
  struct Case {
    std::string package, platform, language, version, answer;
  };
  // The order in the file decides. Version 100 is within the maximum of 110 and gets notice 1;
  // version 120 is past it and falls through to notice 2. IPhonePlayer is not among the platforms
  // of notice 2, so it gets notice 3. German has no text there and takes "Hello", while version 90
  // is below the minimum of 100 and gets the empty list.
  const std::vector<Case> cases = {
      {"com.lumor.valomir", "Linux", "es", "100",
       R"(["1","2","com.lumor.valomir","Update to 1.2","",""])"},
      {"com.lumor.valomir", "Linux", "es", "120",
       R"(["2","3","com.lumor.quiz","Nuevo juego","quiz_icon",""])"},
      {"com.lumor.other", "Android", "en", "100",
       R"(["2","3","com.lumor.quiz","New game","quiz_icon",""])"},
      {"com.lumor.other", "IPhonePlayer", "fr", "200",
       R"(["3","5","com.lumor.valomir","Bonjour","",""])"},
      {"com.lumor.other", "NO", "de", "200", R"(["3","5","com.lumor.valomir","Hello","",""])"},
      {"com.lumor.other", "NO", "de", "90", "[]"},
      {"com.lumor.other", "NO", "ru", "200", "[]"},
      {"com.lumor.other", "Linux", "ru", "200", "[]"},  // no text in Russian
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package + " " + c.platform + " " + c.language + " " + c.version);
    EXPECT_EQ(ask(server, c.package, c.platform, c.language, c.version), c.answer);
  }
}

TEST_F(NotificationServerTest, SkipsNoticesTheGameCannotTakeAndReadsEdits) {
  // The first six are passed over for a semicolon, a quote, a backslash, a line break, an empty id
  // and a type given as text. The seventh is the first that can be sent, and its letters beyond
  // ASCII go out as they are.
  nlohmann::json file = {
      {"notices", nlohmann::json::array({
                      {{"id", "1"}, {"type", 5}, {"package", "p"}, {"message", "semi;colon"}},
                      {{"id", "2"}, {"type", 5}, {"package", "p"}, {"message", "a \"quote\""}},
                      {{"id", "3"}, {"type", 5}, {"package", "p"}, {"message", "back\\slash"}},
                      {{"id", "4"}, {"type", 5}, {"package", "p"}, {"message", "new\nline"}},
                      {{"id", ""}, {"type", 5}, {"package", "p"}, {"message", "no id"}},
                      {{"id", "6"}, {"type", "5"}, {"package", "p"}, {"message", "type as text"}},
                      {{"id", "7"}, {"type", 5}, {"package", "p"}, {"message", "Fine: ünïcode ok"}},
                  })}};
  NoticeServer server(dir, file);
  ASSERT_TRUE(server.running());
  EXPECT_EQ(ask(server, "g", "Linux", "en", "100"), R"(["7","5","p","Fine: ünïcode ok","",""])");
  // The log counts from zero, so "notice 0" is the one with id 1.
  EXPECT_NE(server.logText().find("notice 0:"), std::string::npos);

  // The server keeps running: the changed file must show in the very next answer.
  server.setNotices(
      {{"notices", {{{"id", "8"}, {"type", 4}, {"package", "p"}, {"message", "Now"}}}}});
  EXPECT_EQ(ask(server, "g", "Linux", "en", "100"), R"(["8","4","p","Now","",""])");
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the request. The server then answers the empty list and does not fall back on the notices it
  // read before.
  std::ofstream(dir / "notices.json") << "{ not json";
  EXPECT_EQ(ask(server, "g", "Linux", "en", "100"), "[]");
}

TEST_F(NotificationServerTest, ServesPicturesByIdAndNothingElse) {
  NoticeServer server(dir, {{"notices", nlohmann::json::array()}});
  ASSERT_TRUE(server.running());
  const std::string png = engine::encodePng(picture(5, 5));
  server.addPicture("quiz_icon.png", png);
  // Only the first bytes look like a JPEG. The server passes files on without decoding them, so
  // this is enough for the content type.
  server.addPicture("photo.jpg", "\xFF\xD8\xFF jpeg bytes");
  // The file lies one level above the pictures, just where "../secret" would lead if the id were
  // used as a path.
  std::ofstream(dir / "secret.png") << "outside the pictures folder";

  engine::HttpResponse r = http.get(server.urlImage() + "quiz_icon");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.body, png);
  EXPECT_EQ(r.contentType, "image/png");
  r = http.get(server.urlImage() + "photo");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.contentType, "image/jpeg");
  // The ids cover an unknown name, the parent folder with an escaped and a plain slash, an empty
  // id, and a file name with its ending. An id is the name without the ending, so even the
  // existing quiz_icon.png is not found that way.
  for (const std::string id : {"missing", "..%2Fsecret", "../secret", "", "quiz_icon.png"}) {
    SCOPED_TRACE(id);
    r = http.get(server.urlImage() + id);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
  }
}

// A page in a browser reads an answer only when it names the page's origin; the server
// names only the origins it was told to, and only to a request that says where it is from.
TEST_F(NotificationServerTest, LetsOnlyTheAllowedOriginsReadItsAnswers) {
  const nlohmann::json file = {
      {"notices",
       {{{"id", "7"}, {"type", 5}, {"package", "com.lumor.valomir"}, {"message", "Hi"}}}}};
  struct Case {
    std::vector<std::string> allowed;
    std::string origin;   // "" sends no Origin header
    std::string granted;  // the Access-Control-Allow-Origin expected, "" for none
  };
  const std::string page = "http://127.0.0.1:8088";
  // An origin must match in full: port 9999 is not 8088, though the host is the same. With two
  // allowed origins the answer names the one that asked, not the list, and "*" is sent back as a
  // star. Without an Origin header nothing is granted.
  const std::vector<Case> cases = {
      {{}, page, ""},
      {{page}, page, page},
      {{page}, "http://127.0.0.1:9999", ""},
      {{page}, "http://evil.example", ""},
      {{page}, "", ""},
      {{"http://other.example", page}, page, page},
      {{"*"}, "http://evil.example", "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin + " allowed by " + nlohmann::json(c.allowed).dump());
    std::vector<std::string> extra;
    // Each origin is passed with an option of its own, so the option has to work when it is
    // repeated.
    for (const std::string& origin : c.allowed)
      extra.insert(extra.end(), {"--allow-origin", origin});
    // The distance from the start of the vector is the number of the case. This works because `c`
    // is a reference into `cases`; with a copy the subtraction would be meaningless.
    const std::filesystem::path run = dir / std::to_string(&c - cases.data());
    NoticeServer server(run, file, extra);
    ASSERT_TRUE(server.running()) << server.logText();
    server.addPicture("icon.png", "\x89PNG picture");
    // This client can send an Origin header and gives access to all headers of the answer, which
    // the checks below need.
    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers headers;
    if (!c.origin.empty()) headers.emplace("Origin", c.origin);
    for (const std::string path : {"/notices?package=com.lumor.valomir&platform=Web&language=en"
                                   "&lastDialogId=&version=100&lang=en",
                                   "/picture?export=view&id=icon"}) {
      SCOPED_TRACE(path);
      httplib::Result r = client.Get(path.c_str(), headers);
      // The result holds no response when the connection fails, so this must come before the first
      // use of `r->`.
      ASSERT_TRUE(r) << httplib::to_string(r.error());
      EXPECT_EQ(r->status, 200);
      // Notices and pictures are held to the same rule. A refused origin still gets status 200 and
      // the content; it is the absent header that makes a browser keep the answer from the page.
      EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.granted);
      // A cache between them keeps one answer per origin.
      EXPECT_EQ(r->get_header_value("Vary"), "Origin");
    }
  }
}

TEST_F(NotificationServerTest, RefusesToStartWithoutItsNotices) {
  const std::string exe = std::string(VALOMIR_BINARY_DIR) + "/notification_server";
  const std::string missing = (dir / "missing.json").string();
  // Port 0 lets the system choose a free port, so a port in use cannot be the reason for the
  // failure.
  const std::string command = exe + " --notices " + missing + " --port 0 2>/dev/null";
  // std::system returns when the command ends, so a server that did start would leave the test
  // waiting here.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(std::system((exe + " --bogus 2>/dev/null").c_str()), 0);
  // From here on the notices file exists and can be read, so the last failure has to come from
  // --allow-origin without a value. The shell takes the redirection away, which leaves the option
  // as the last argument.
  std::ofstream(dir / "notices.json") << R"({"notices": []})";
  const std::string noOrigin = exe + " --notices " + (dir / "notices.json").string() +
                               " --port 0 --allow-origin 2>/dev/null";
  EXPECT_NE(std::system(noOrigin.c_str()), 0);
}

}  // namespace
}  // namespace online
