/*
 * Shows a stored notice as a dialog and then refreshes that notice from a web service for a later
 * start. Control enters at awake(), which passes a once-per-session gate, lets showDialog() and
 * create() work from the record already in the preferences, and only then starts
 * downloadNotifications(). The answer replaces the record in handleNotificationAnswer(), and a
 * picture fetched by downloadImage() is written into field 5 of it by handleImageAnswer(). That
 * one record is the state these routines share across frames, so both handlers read it again
 * before they write. The dialog's buttons feed back through saveTicks() and dontShowMore(), whose
 * values awake() and showDialog() consult at the next start.
 */
#include "services/DialogNotification.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/TextReplace.h"
#include "engine/AppInfo.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Codec.h"
#include "engine/Context.h"
#include "engine/FieldBinder.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "shell/Util.h"

namespace valomir {

namespace {

// The dialog's elements below "Body".
constexpr const char* kPanelSubtitle = "ImageBackground/PanelVertical/PanelSubtitle";
constexpr const char* kImageTitle = "ImageBackground/PanelVertical/PanelSubtitle/ImageTitleMessage";
constexpr const char* kTextTitle = "ImageBackground/PanelVertical/PanelSubtitle/TextTitleMessage";
constexpr const char* kTextMessage = "ImageBackground/PanelVertical/TextMessage";
// The numbers run against the roles: the main button is Button2, and Button0 is the refusal that
// create() leaves visible only for the two announcement types.
constexpr const char* kButtonMain = "ImageBackground/Buttons2/Button2";
constexpr const char* kButtonSecond = "ImageBackground/Buttons2/Button1";
constexpr const char* kButtonThird = "ImageBackground/Buttons2/Button0";

std::string trimmed(std::string_view s) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  // Two indexes close in from both ends: " 12\n" stops at first = 1, last = 3 and gives "12". For
  // text that is all blanks they meet, and the result is empty.
  std::size_t first = 0, last = s.size();
  while (first < last && blank(s[first])) ++first;
  while (last > first && blank(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

// Empty pieces are kept and the result has at least one element: "a;;b" gives "a", "", "b", and
// empty text gives one empty string. The separator must not be empty, because `from` would then
// stop advancing and the loop would not end.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(from));
      return out;
    }
    out.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
}

// A whole decimal number in the range of T; nullopt for anything else.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no blanks, so callers trim first. Overflow arrives in `ec` ("70000" as a
  // 16-bit number), and trailing characters leave `ptr` short of the end ("3x"); both give
  // nullopt.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Dereferences the store untested. awake() returns early when there is none, so code that reaches
// the stored state by another way must make sure of the store itself.
engine::PrefStore& prefs() {
  return *engine::context().prefs;
}

// Null goes in and comes out, so create() can fill a dialog that lacks some of its elements; the
// helpers below keep to the same rule.
engine::Text* textOf(engine::GameObject* object) {
  return object ? object->getComponentInChildren<engine::Text>() : nullptr;
}

void setText(engine::GameObject* object, const std::string& text) {
  if (engine::Text* t = textOf(object)) t->setText(text);
}

std::string labelOf(engine::GameObject* button) {
  engine::Text* t = textOf(button);
  return t ? t->text() : std::string();
}

void setActive(engine::GameObject* object, bool on) {
  if (object) object->setActive(on);
}

// The fields of a notice that name it: id, package and picture id.
bool sameNotice(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Index 4 is read, hence the size tests. Type and message are not compared: a reworded notice
  // with the same three values still counts as the same one and keeps its picture.
  return a.size() > 4 && b.size() > 4 && trimmed(a[0]) == trimmed(b[0]) &&
         trimmed(a[2]) == trimmed(b[2]) && trimmed(a[4]) == trimmed(b[4]);
}

engine::HttpOptions requestOptions(std::size_t maxBytes) {
  engine::HttpOptions options;
  long timeout = DialogNotification::DEFAULT_TIMEOUT_MS;
  if (engine::context().settings)
    timeout = static_cast<long>(engine::context().settings->getInt(
        DialogNotification::TIMEOUT_SETTING, DialogNotification::DEFAULT_TIMEOUT_MS));
  // A zero or negative setting falls back to the default instead of reaching the client as a
  // time-out.
  if (timeout <= 0) timeout = DialogNotification::DEFAULT_TIMEOUT_MS;
  options.totalTimeoutMs = timeout;
  // Connecting may not outlast the whole request: with a total of 3000 ms, a longer connect limit
  // is lowered to 3000 and a shorter one stays.
  options.connectTimeoutMs = std::min(options.connectTimeoutMs, timeout);
  options.maxBytes = maxBytes;
  return options;
}

// A missing settings object and a missing key both read as empty text, which the two download
// routines take as "not configured" and end on.
std::string setting(const char* key) {
  engine::Settings* s = engine::context().settings;
  return s ? s->getString(key, "") : std::string();
}

// Lives in the session, not in the component, so the flags survive when the component is created
// again. The two accessors return references, and assigning through them writes the session's
// copy.
struct PromptState {
  bool shaMostrat = false;
  bool checkedThisLaunch = false;
};

}  // namespace

bool& DialogNotification::shaMostrat() {
  return engine::session().get<PromptState>().shaMostrat;
}

bool& DialogNotification::checkedThisLaunch() {
  return engine::session().get<PromptState>().checkedThisLaunch;
}

// --- Lifecycle ---

void DialogNotification::fields(engine::FieldBinder& f) {
  f.field("debug", debug);
}

void DialogNotification::awake() {
  // Both are used without further tests later on, by prefs() and saveTicks(). Returning before the
  // launch flag is set leaves a later creation free to try again.
  if (!ctx().prefs || !ctx().wallClock) {
    Logs::warn("DialogN: no preference store or clock; no notice");
    return;
  }
  if (checkedThisLaunch()) {
    showLog("Dialog No Created: already considered in this launch");
    return;
  }
  // Set before the outcome is known: if the fetch fails, it is not repeated in this session.
  checkedThisLaunch() = true;
  const std::int64_t today = ctx().wallClock->localMidnightTicks();
  // Both values are midnights, so this counts calendar days. After "later" today the difference is
  // 0 and the dialog waits; one midnight on, it is 864,000,000,000 ticks, which gives 1 and lets
  // it show.
  const std::int64_t days = (today - getTicks()) / TICKS_PER_DAY;
  // Must come before showDialog(), because create() sets the flag to true and a later reset would
  // wipe that out.
  shaMostrat() = false;
  if (isFirstOpenApp()) {
    saveFirstOpenApp(false);
    showLog("Dialog No Created isFirstOpenApp");
  } else if (days < 1) {
    showLog("Dialog No Created travelTime.Days >= 1 False");
  } else {
    showDialog();
  }
  // Runs after each of the three branches, so even the first opening fetches a notice for next
  // time. It stays last because the answer overwrites the record that showDialog() reads.
  startRoutine(downloadNotifications());
}

// --- The dialog ---

engine::GameObject* DialogNotification::body() const {
  return gameObject().find("Body");
}

void DialogNotification::showDialog() {
  std::vector<std::string> fields = getSplitInformation();
  // Nothing saved splits into one empty field and ends here, as does a record without the picture
  // field.
  if (fields.size() < 6) return;
  const std::string id = trimmed(fields[0]);
  const std::string package = trimmed(fields[2]);
  const std::string message = trimmed(fields[3]);
  const std::string picture = trimmed(fields[5]);
  // Read as a 16-bit number, so "40000" is out of range and is refused like a word would be.
  std::optional<std::int16_t> type = parseNumber<std::int16_t>(trimmed(fields[1]));
  if (!type) {
    showLog("the saved notice's type is not a number: " + trimmed(fields[1]));
    return;
  }
  std::string url;
  if (*type == PUBLICITY_MESSAGE_LINK) {
    std::size_t at = fields[3].find(": ");
    if (at == std::string::npos) {
      // A link message is a title, ": " and the address; without it there is nothing to show.
      showLog("a link notice without \": \" is not shown");
      return;
    }
    // The first ": " divides title and address: in "News: " followed by an address, `at` is 4 and
    // the address starts at index 6. It is checked only when the button is pressed.
    url = fields[3].substr(at + 2);
  }
  // Zero and negative types are never shown. A positive type that create() does not know still
  // gets its default pair of buttons.
  if (*type > 0 && !isDontShowMore(id, package) && !Util::isAppIsntalled(package))
    create(*type, message, package, id, picture, url);
}

void DialogNotification::create(int MESSAGE_TYPE, const std::string& missatge,
                                const std::string& package, const std::string& message_id,
                                const std::string& image, const std::string& url) {
  engine::GameObject* dialog = body();
  if (!dialog) return;
  // Set only once the dialog object is found, so a scene without one does not count as having
  // shown a notice.
  shaMostrat() = true;

  engine::GameObject* panelSubtitle = dialog->find(kPanelSubtitle);
  engine::GameObject* imageTitle = dialog->find(kImageTitle);
  // The dialog object may still carry an earlier notice's state, so the picture and its panel
  // start hidden and are switched on only for the types that use them.
  setActive(imageTitle, false);
  setActive(panelSubtitle, false);

  const bool withPicture = MESSAGE_TYPE == PUBLICITY || MESSAGE_TYPE == PUBLICITY_MESSAGE_FIX ||
                           MESSAGE_TYPE == PUBLICITY_MESSAGE_LINK;
  if (withPicture) {
    std::string error;
    engine::SpritePtr sprite = Base64ToSprite(image, &error);
    engine::Image* widget = imageTitle ? imageTitle->getComponent<engine::Image>() : nullptr;
    if (sprite && widget) {
      widget->setSprite(sprite);
      setActive(imageTitle, true);
    } else {
      // An empty field only means that no picture has been cached yet, so just a non-empty text
      // that fails to decode is logged as an error.
      if (!image.empty()) showLogError("ERROR al carregar la imatge: " + error);
      // Cached for a later start; this one shows without it.
      startRoutine(downloadImage(getSplitInformation()));
    }
    // Shown even when the picture is missing, because the title text sits inside this panel.
    setActive(panelSubtitle, true);
  }

  std::string title;
  std::string text = missatge;
  if (MESSAGE_TYPE == PUBLICITY_MESSAGE_LINK) {
    // This split only supplies the words on screen; the address that is opened is the `url`
    // parameter, cut out separately by showDialog(). split() returns at least one piece, so
    // pieces[0] exists.
    std::string marked = missatge;
    replaceAll(marked, ": ", "#");
    std::vector<std::string> pieces = split(marked, "#");
    title = pieces[0];
    text = pieces.size() > 1 ? pieces[1] : std::string();
  } else if (MESSAGE_TYPE == PUBLICITY_MESSAGE_FIX) {
    title = Idioma::getText("new_free_game");
    text = Idioma::getText("msg_publicitat");
    // For this type the message field is not a sentence but the name inserted into the translated
    // wording at "#appname".
    replaceAll(text, "#appname", missatge);
  }
  setText(dialog->find(kTextTitle), title);
  if (text.size() > MAX_MESSAGE_BYTES) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character. If a
    // two-byte character fills bytes 599 and 600, `cut` drops from 600 to 599 and the character is
    // left out whole. The ellipsis adds three bytes on top of the limit.
    std::size_t cut = MAX_MESSAGE_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "\u2026";
  }
  setText(dialog->find(kTextMessage), text);

  engine::GameObject* mainButton = dialog->find(kButtonMain);
  engine::GameObject* secondButton = dialog->find(kButtonSecond);
  engine::GameObject* thirdButton = dialog->find(kButtonThird);
  // All three go on first, since an earlier call may have hidden some; the switch then hides those
  // this type does not use.
  setActive(mainButton, true);
  setActive(secondButton, true);
  setActive(thirdButton, true);
  // These labels also steer behaviour: the main and third listeners compare the label with a
  // translation to choose their action. Changing a label here therefore changes what its button
  // does.
  switch (MESSAGE_TYPE) {
    case CRITICAL_UPDATE:
      setText(mainButton, Idioma::getText(BOTO_DESCARGAR));
      setActive(secondButton, false);
      setActive(thirdButton, false);
      break;
    case PUBLICITY:
    case PUBLICITY_MESSAGE_FIX:
      setText(mainButton, Idioma::getText(BOTO_DESCARGAR));
      setText(secondButton, Idioma::getText(BOTO_DESPRES));
      setText(thirdButton, Idioma::getText(BOTO_NO_GRACIES));
      break;
    case INTERNAL_MESSAGE:
      setText(mainButton, Idioma::getText(BOTO_OK));
      setActive(secondButton, false);
      setActive(thirdButton, false);
      break;
    default:
      setText(mainButton, Idioma::getText(BOTO_OK));
      setText(secondButton, Idioma::getText(BOTO_CANCELAR));
      setActive(thirdButton, false);
      break;
  }

  // The listeners run long after create() has returned, so they capture by copy, strings included.
  // The member functions they call are static and need no component, but the dialog and button
  // pointers must stay valid as long as the buttons can be pressed.
  auto hide = [dialog] { dialog->setActive(false); };
  if (auto* b = mainButton ? mainButton->getComponent<engine::Button>() : nullptr) {
    // Without this, a second create() would add a listener beside the old one, and one press would
    // also act for the previous notice.
    b->removeAllListeners();
    b->addListener([=] {
      // Only the download label leads to the store page. Announcements are marked as turned down
      // first, so they do not return even if the app is never installed; a critical update is not
      // marked and can show again.
      if (labelOf(mainButton) == Idioma::getText(BOTO_DESCARGAR)) {
        if (MESSAGE_TYPE == PUBLICITY || MESSAGE_TYPE == PUBLICITY_MESSAGE_FIX)
          dontShowMore(message_id, package);
        Util::goToRateApp(package);
      }
      if (MESSAGE_TYPE == PUBLICITY_MESSAGE_LINK) {
        if (isWebAddress(url))
          Util::goToURL(url);
        else
          Logs::warn("DialogN: the notice's link is not a web address; not opened");
      }
      hide();
    });
  }
  if (auto* b = secondButton ? secondButton->getComponent<engine::Button>() : nullptr) {
    b->removeAllListeners();
    b->addListener([=] {
      hide();
      // The stamp does not name the notice. It holds back whatever is saved until the next day,
      // unless handleNotificationAnswer() clears it for a different one.
      saveTicks();
    });
  }
  if (auto* b = thirdButton ? thirdButton->getComponent<engine::Button>() : nullptr) {
    b->removeAllListeners();
    b->addListener([=] {
      if (labelOf(thirdButton) == Idioma::getText(BOTO_NO_GRACIES))
        dontShowMore(message_id, package);
      hide();
    });
  }
  // Activated last, when texts, picture and listeners are all in place.
  dialog->setActive(true);
}

// --- The service ---

std::string DialogNotification::requestUrl(const std::string& path) const {
  engine::Context& c = ctx();
  const std::string identifier = c.app ? c.app->identifier : std::string();
  const std::string platform = debug ? "NO" : (c.app ? c.app->platform : std::string());
  std::string version = c.app ? c.app->version : std::string();
  // Drops every dot, so "1.2.3" is sent as "123".
  std::erase(version, '.');
  const std::string language = Idioma::getIdioma();
  // The saved id is a stored value: escaped, it cannot add or change a parameter.
  return path + "?package=" + identifier + "&platform=" + platform + "&language=" + language +
         "&lastDialogId=" + engine::percentEscape(getIdNotificationSaved()) +
         "&version=" + version + "&lang=" + language;
}

engine::Task DialogNotification::downloadNotifications() {
  const std::string path = setting(PATH_NOTIFICATION);
  if (path.empty()) {
    Logs::info("DialogN: no notification service is set (pathNotification); nothing fetched");
    co_return;
  }
  engine::Http* http = ctx().http;
  if (!http) {
    Logs::warn("DialogN: no HTTP client; nothing fetched");
    co_return;
  }
  // Built before the answer arrives, so the service is told the id of the notice saved until now.
  const std::string url = requestUrl(path);
  Logs::info(url);
  // The handle lives in the coroutine's frame and so survives each wait for the next frame; the
  // handler runs once, after the request is done.
  std::shared_ptr<engine::PendingHttp> request =
      engine::PendingHttp::start(*http, url, requestOptions(MAX_ANSWER_BYTES));
  // A frame-by-frame poll: g++ 12 destroys a capturing lambda's copy twice when it is a
  // temporary inside a co_await expression, which would drop the request under us.
  while (!request->done()) co_await engine::nextFrame();
  handleNotificationAnswer(request->response());
}

void DialogNotification::handleNotificationAnswer(const engine::HttpResponse& response) {
  // An error page is no notice: only a whole 2xx answer is read.
  if (!response.ok) {
    Logs::warn(
        "DialogN: notification request failed: " +
        (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
    return;
  }
  std::vector<std::string> fields = JSonToArray(response.body);
  // Fields up to index 4 are read below. A shorter answer leaves the saved record untouched.
  if (fields.size() < 5) {
    showLog("the answer is not a notice (" + std::to_string(fields.size()) + " fields)");
    return;
  }
  std::vector<std::string> saved = getSplitInformation();
  // A postponement belongs to the notice it was given for: another id or package makes the new one
  // due at once at the next start.
  if (saved.size() > 4 &&
      (trimmed(saved[2]) != trimmed(fields[2]) || trimmed(saved[0]) != trimmed(fields[0])))
    resetTicks();
  // The same notice again keeps the picture cached for it: replacing it with the empty
  // field would lose it whenever the game ends before the picture comes again.
  const bool keepPicture = fields.size() > 5 && saved.size() > 5 && sameNotice(saved, fields) &&
                           !trimmed(saved[5]).empty();
  if (keepPicture) fields[5] = saved[5];
  // Saved before the picture is requested, because handleImageAnswer() accepts a picture only if
  // its notice matches the saved record.
  saveInformation(fields);
  // A type that is not a number costs only the picture download; the notice itself is already
  // saved.
  std::optional<int> type = parseNumber<int>(trimmed(fields[1]));
  if (!keepPicture && type &&
      (*type == PUBLICITY || *type == PUBLICITY_MESSAGE_FIX || *type == PUBLICITY_MESSAGE_LINK))
    startRoutine(downloadImage(fields));
}

// `fields` is taken by value on purpose: the caller goes on at the first suspension, and a
// reference to its vector would dangle when the picture arrives.
engine::Task DialogNotification::downloadImage(std::vector<std::string> fields) {
  // The picture goes into field 5: a record without one never caches it.
  if (fields.size() < 6) {
    showLog("the notice has no picture field; its picture is not cached");
    co_return;
  }
  const std::string base = setting(URL_IMAGE);
  if (base.empty()) {
    Logs::info("DialogN: no image host is set (URL_IMAGE); no picture fetched");
    co_return;
  }
  engine::Http* http = ctx().http;
  if (!http) co_return;
  // The picture id comes from the service: escaped, it stays the value of "id=".
  const std::string url = base + engine::percentEscape(trimmed(fields[4]));
  showLog(url);
  std::shared_ptr<engine::PendingHttp> request =
      engine::PendingHttp::start(*http, url, requestOptions(MAX_PICTURE_BYTES));
  while (!request->done()) co_await engine::nextFrame();
  handleImageAnswer(fields, request->response());
}

void DialogNotification::handleImageAnswer(const std::vector<std::string>& fields,
                                           const engine::HttpResponse& response) {
  if (!response.ok) {
    Logs::warn(
        "DialogN: picture download failed: " +
        (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
    return;
  }
  if (!engine::looksLikePngOrJpeg(response.body)) {
    Logs::warn("DialogN: the picture is not a PNG or JPEG; not cached");
    return;
  }
  // The byte limit on the download does not bound the decoded size, since a small file can expand
  // greatly. 1200 by 900 is 1,080,000 pixels, above the limit of 1,048,576.
  std::optional<engine::ImageData> picture = engine::decodeImage(response.body, MAX_PICTURE_PIXELS);
  if (!picture) {
    Logs::warn("DialogN: the picture cannot be decoded or is too large; not cached");
    return;
  }
  // Encoded again from the decoded pixels, so the cache holds a PNG even when a JPEG was
  // downloaded.
  std::string base64 = Texture2DToBase64(*picture);
  if (base64.empty()) return;
  // Another fetch may have saved a newer notice meanwhile: the picture goes only into the
  // notice it belongs to, and never brings an older one back.
  std::vector<std::string> current = getSplitInformation();
  if (current.size() < 6 || !sameNotice(current, fields)) {
    showLog("a newer notice was saved; the downloaded picture is dropped");
    return;
  }
  // Only field 5 of the fresh record changes, so a type or message saved during the download is
  // kept.
  current[5] = base64;
  saveInformation(current);
}

std::vector<std::string> DialogNotification::JSonToArray(std::string_view text) {
  // Also keeps size() - 4 below from wrapping round. For ["a","b"], nine characters, the middle
  // five are a","b and split into a and b. Escapes are not decoded, and the separator must appear
  // without spaces.
  if (text.size() < 4) return {};
  return split(text.substr(2, text.size() - 4), "\",\"");
}

// --- Pictures ---

engine::SpritePtr DialogNotification::Base64ToSprite(std::string_view text, std::string* error) {
  // Gives each refusal below one line. On success `error` is left as the caller set it.
  auto fail = [error](const char* why) -> engine::SpritePtr {
    if (error) *error = why;
    return nullptr;
  };
  std::optional<std::string> bytes = engine::base64Decode(text);
  if (!bytes) return fail("not Base64");
  // 24 bytes cover the last header read below, at offsets 22 and 23.
  if (bytes->size() < 24) return fail("too short for a picture");
  // The size in the PNG header is only a first guess; decoding gives the real one.
  const int guessedWidth = ReadInt(*bytes, 18);
  const int guessedHeight = ReadInt(*bytes, 22);
  (void)guessedWidth;
  (void)guessedHeight;
  if (!engine::looksLikePngOrJpeg(*bytes)) return fail("not a PNG or JPEG");
  std::optional<engine::ImageData> image = engine::decodeImage(*bytes, MAX_PICTURE_PIXELS);
  if (!image || image->empty()) return fail("undecodable or too large");
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "notification";
  sprite->image = std::move(*image);
  return sprite;
}

int DialogNotification::ReadInt(std::string_view bytes, std::size_t offset) {
  if (offset + 1 >= bytes.size()) return 0;
  // The casts matter where char is signed: a byte from 0x80 up would count as negative. Bytes 0x01
  // 0x2C give 1 * 256 + 44 = 300.
  return static_cast<unsigned char>(bytes[offset]) * 256 +
         static_cast<unsigned char>(bytes[offset + 1]);
}

std::string DialogNotification::Texture2DToBase64(const engine::ImageData& image) {
  std::string png = engine::encodePng(image);
  // An empty result signals failure, and handleImageAnswer() then saves nothing.
  if (png.empty()) return {};
  return engine::base64Encode(png);
}

// --- Stored state ---

std::string DialogNotification::getInformation() {
  return prefs().getString(INFORMATION_KEY, "");
}

// The record is kept as a JSON list of texts, so that a ";" (or anything else) in a field
// comes back where it was; a record of the older form, the fields joined with ";", still
// reads. Bytes that are not UTF-8 are stored as U+FFFD.
void DialogNotification::saveInformation(const std::vector<std::string>& fields) {
  // The opening "[" of this list is how getSplitInformation() recognises the form. With the
  // library's default handler, dump() would throw on invalid UTF-8.
  prefs().setString(INFORMATION_KEY, nlohmann::json(fields).dump(
                                         -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> DialogNotification::getSplitInformation() {
  const std::string text = getInformation();
  if (!text.empty() && text.front() == '[') {
    // The false turns exceptions off: damaged text gives a discarded value, for which is_array()
    // is false.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    // Each element is checked first because the conversion to strings would throw on a number or
    // null.
    if (list.is_array() && std::all_of(list.begin(), list.end(),
                                       [](const nlohmann::json& f) { return f.is_string(); }))
      return list.get<std::vector<std::string>>();
  }
  // Also reached by text that starts with "[" but is not a list of strings. Empty text gives one
  // empty field, which the callers' size checks turn away.
  return split(text, ";");
}

std::string DialogNotification::getIdNotificationSaved() {
  std::vector<std::string> fields = getSplitInformation();
  // A stored "[]" gives no fields at all, hence the test before index 0.
  return fields.empty() ? std::string() : trimmed(fields[0]);
}

std::string DialogNotification::getPackageNameNotificationSaved() {
  std::vector<std::string> fields = getSplitInformation();
  return fields.size() > 2 ? trimmed(fields[2]) : std::string();
}

std::int64_t DialogNotification::getTicks() {
  const std::string text = prefs().getString(TICKS_KEY, "0");
  std::optional<std::int64_t> ticks = parseNumber<std::int64_t>(trimmed(text));
  if (!ticks) {
    // A damaged stamp counts as no "later" at all rather than stopping the dialog for good.
    Logs::warn("DialogN: the stored day is not a number; taken as none");
    return 0;
  }
  return *ticks;
}

void DialogNotification::saveTicks() {
  // Midnight rather than the present moment: "later" pressed just before midnight is over the next
  // day, not 24 hours on. Kept as text because the number does not fit in 32 bits.
  prefs().setString(TICKS_KEY, std::to_string(engine::context().wallClock->localMidnightTicks()));
}

void DialogNotification::resetTicks() {
  prefs().setString(TICKS_KEY, "0");
}

bool DialogNotification::isFirstOpenApp() {
  // A key that was never written reads as 0, so a fresh installation counts as a first opening
  // without any setup.
  return prefs().getInt(FIRST_OPEN_KEY, 0) == 0;
}

void DialogNotification::saveFirstOpenApp(bool first) {
  prefs().setInt(FIRST_OPEN_KEY, first ? 0 : 1);
}

bool DialogNotification::isDontShowMore(const std::string& id, const std::string& package) {
  // Package and id are joined without a separator, and dontShowMore() must build exactly the same
  // key. Both receive the values trimmed by showDialog(), so stray blanks cannot split one notice
  // into two keys. A new id for the same package is not covered.
  return prefs().getInt(std::string(NO_MORE_KEY) + package + id, 0) == 1;
}

void DialogNotification::dontShowMore(const std::string& id, const std::string& package) {
  prefs().setInt(std::string(NO_MORE_KEY) + package + id, 1);
}

void DialogNotification::showLog(const std::string& text) const {
  if (debug) Logs::debug("DialogN: " + text);
}

void DialogNotification::showLogError(const std::string& text) const {
  if (debug) Logs::error("DialogN: " + text);
}

bool DialogNotification::isWebAddress(const std::string& text) {
  auto startsNoCase = [&](std::string_view prefix) {
    // "<=" asks for at least one character after the prefix, so a bare scheme is refused.
    if (text.size() <= prefix.size()) return false;
    // Only `text` is lowered, so the prefixes must be given in lower case. The cast is needed
    // because tolower() is undefined for negative values.
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
  };
  return startsNoCase("http://") || startsNoCase("https://");
}

}  // namespace valomir
