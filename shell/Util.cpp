/*
 * Carries out the game's dealings beyond a single screen: sharing through the clipboard, mail and
 * store links, toasts, delayed actions and the keep-awake flag. Links given to goToURL() are
 * rewritten to web form, then openLink() checks them before the system opens them. Toasts share
 * one visible slot: showToastFrom() builds one when the slot is free, otherwise it leaves the
 * request with a ToastQueue on the scene's root, which shows it later. Without a context, opening
 * links and showing toasts do nothing.
 */
#include "shell/Util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Idioma.h"
#include "core/Logs.h"
#include "core/TextReplace.h"
#include "engine/AppInfo.h"
#include "engine/Codec.h"
#include "engine/Component.h"
#include "engine/Context.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageData.h"
#include "engine/Log.h"
#include "engine/Os.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "shell/IphoneId.h"
#include "shell/Platform.h"

namespace valomir {

namespace {

constexpr float kShareToastSeconds = 1.5f;
constexpr float kLinkToastSeconds = 2.0f;

// Turns a missing context into null, so callers test one pointer before they look at its parts.
engine::Context* currentContext() {
  return engine::hasContext() ? &engine::context() : nullptr;
}

engine::Scene* currentScene() {
  engine::Context* c = currentContext();
  return c && c->engine ? c->engine->scene() : nullptr;
}

// Only the text is folded to lower case, so `prefix` must already be lower case. The cast matters
// because tolower is undefined for negative char values.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The scheme of a refused link, cut short and stripped to harmless characters, so that a
// link from outside cannot write arbitrary text into the log.
std::string schemeForLog(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    // "javascript:alert(1)" is logged as "javascript". The length limit also ends the scan of a
    // long text that has no colon.
    if (c == ':' || scheme.size() >= 16) break;
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')
      scheme += c;
    else
      return "(no scheme)";
  }
  return scheme.empty() ? "(no scheme)" : scheme;
}

// A plain address (letters, digits, "._+-" and one "@"); anything else could add fields
// to the mail link.
bool isPlainMailAddress(const std::string& address) {
  // Requiring exactly one "@" also rules out an empty string, so front() and back() below are
  // valid.
  if (std::count(address.begin(), address.end(), '@') != 1) return false;
  if (address.front() == '@' || address.back() == '@') return false;
  return std::all_of(address.begin(), address.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '+' || c == '-' || c == '@';
  });
}

// Tests the object itself as well as everything below it, while collectToasts() starts at the
// children.
bool hasToastTag(const engine::GameObject& object) {
  if (object.tag() == Util::TOAST_TAG) return true;
  for (const auto& child : object.children())
    if (hasToastTag(*child)) return true;
  return false;
}

void collectToasts(const engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  for (const auto& child : object.children()) {
    if (child->tag() == Util::TOAST_TAG) {
      // A toast whose destruction was requested no longer counts as shown, so it cannot hold back
      // the next one. The search does not go below a tagged object, so a toast with tagged parts
      // counts once.
      if (!child->destroyRequested()) out.push_back(child.get());
    } else {
      collectToasts(*child, out);
    }
  }
}

// Runs on a component of the toast itself, so the toast goes on time even when its host
// was disabled or destroyed first (a stuck toast would block every later one).
engine::Task removeToastAfter(engine::GameObject* toast, float seconds) {
  co_await engine::wait(seconds);
  // The context is looked up again after the wait, because it may have gone in the meantime.
  if (engine::Context* c = currentContext(); c && c->engine) c->engine->destroy(*toast);
}

// Toasts that wait for the one on screen, shown one after another. It rides on the scene's
// root, so what waits goes with its screen.
class ToastQueue : public engine::Component {
 public:
  // Bounds the backlog; showToastFrom() drops what would exceed it.
  static constexpr std::size_t kMaxWaiting = 8;
  struct Waiting {
    std::string templateName, text;
    float seconds;
  };
  const char* typeName() const override { return "ToastQueue"; }
  void update(float) override {
    if (waiting.empty() || Util::isToastShown()) return;
    // The entry leaves the queue before it is shown, so a template that cannot be made is dropped
    // instead of being tried again every frame.
    Waiting next = std::move(waiting.front());
    waiting.erase(waiting.begin());
    Util::showToastFrom(nullptr, next.templateName, next.text, next.seconds);
  }
  std::vector<Waiting> waiting;
};

// Toasts sit above the screen and below its dialogs and menu: just before the first holder
// of dialogs (the object that copies their templates), else on top of everything.
void placeBelowDialogs(engine::GameObject& toast, engine::GameObject& holder) {
  // With the holder at index 3 the toast takes 3 and the holder moves to 4, so the holder is drawn
  // later and covers it. A negative index leaves the toast where it was made.
  const int at = holder.siblingIndex();
  if (at >= 0) toast.setSiblingIndex(at);
}

// Tests descendants only, not `o` itself, so a holder found from the scene's root has a parent for
// the toast to join. Children are searched depth first and the first match wins.
engine::GameObject* dialogHolder(const engine::GameObject& o) {
  for (const auto& child : o.children()) {
    for (const auto& c : child->components())
      if (std::string_view(c->typeName()) == "TemplateLoader") return child.get();
    if (engine::GameObject* found = dialogHolder(*child)) return found;
  }
  return nullptr;
}

// The callback is taken by value because a coroutine keeps its parameters in its own frame; a
// reference to the caller's object could dangle after the wait.
engine::Task runAfter(float seconds, std::function<void()> callback) {
  co_await engine::wait(seconds);
  try {
    callback();
  } catch (const std::exception& e) {
    Logs::error(std::string("Es Controlat: ") + e.what());
  }
}

}  // namespace

// `def` must not be null, since it is turned into a std::string when there are no settings.
std::string Util::setting(const char* key, const char* def) {
  engine::Context* c = currentContext();
  if (!c || !c->settings) return def;
  return c->settings->getString(key, def);
}

// --- Sharing ---

void Util::share() {
  share(getShareText());
}

void Util::share(const std::string& txt) {
  engine::Context* c = currentContext();
  if (!c || !c->os) return;
  // The confirming toast comes only after the clipboard took the text; a failure is logged and
  // shows nothing.
  if (!c->os->setClipboard(shareMessage(txt))) {
    Logs::warn("share: no clipboard to put the text on");
    return;
  }
  showToast(nullptr, Idioma::getText("share_copied"), kShareToastSeconds);
}

// The text is shared even when the picture fails. Problems with the capture, the encoding or the
// file throw to the one handler below, and since the file's path is appended to the message last,
// the message is then still the plain text.
void Util::shareWithScreenShot(const std::string& txt) {
  engine::Context* c = currentContext();
  if (!c || !c->os) return;
  std::string message = shareMessage(txt);
  try {
    std::optional<engine::ImageData> shot;
    if (c->screen) shot = c->screen->capture();
    if (!shot || shot->empty()) throw std::runtime_error("nothing drawn to capture");
    // The picture is shared as plain RGB: no pixel may come out see-through.
    for (std::size_t i = 3; i < shot->rgba.size(); i += 4) shot->rgba[i] = 255;
    const std::string png = engine::encodePng(*shot);
    if (png.empty()) throw std::runtime_error("the screenshot could not be encoded");
    if (!c->app || c->app->dataDir.empty()) throw std::runtime_error("no data folder");
    // The error code is not checked: if the folder could not be made, the file does not open and
    // the test after the write reports it.
    std::error_code ec;
    std::filesystem::create_directories(c->app->dataDir, ec);
    engine::LocalDateTime now;
    if (c->wallClock) now = c->wallClock->local();
    const std::filesystem::path file = c->app->dataDir / screenshotFileName(now);
    {
      // The inner scope closes the file, and so flushes it, before its path goes to the clipboard.
      // Testing the stream after the write also catches a file that never opened.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(png.data(), static_cast<std::streamsize>(png.size()));
      if (!out) throw std::runtime_error("the screenshot could not be written");
    }
    message += "\n" + file.string();
  } catch (const std::exception& e) {
    Logs::warn(std::string("share: text only, ") + e.what());
  }
  if (!c->os->setClipboard(message)) {
    Logs::warn("share: no clipboard to put the text on");
    return;
  }
  showToast(nullptr, Idioma::getText("share_copied"), kShareToastSeconds);
}

std::string Util::getShareText() {
  std::string text = Idioma::getText("compartir_punts");
  engine::Context* c = currentContext();
  // Without application facts the placeholder is replaced by nothing, so it does not show in the
  // shared text.
  replaceAll(text, "#appname", c && c->app ? c->app->productName : std::string());
  return text;
}

std::string Util::shareMessage(const std::string& txt) {
  return txt + " " + getDownloadLink();
}

std::string Util::getDownloadLink() {
  engine::Context* c = currentContext();
  const std::string identifier = c && c->app ? c->app->identifier : std::string();
  // Apple pages are addressed by the numeric id; when none is usable, getIphoneId() hands back the
  // package and the link is built from that.
  if (Platform::isIPhone())
    return setting(APPLE_STORE_WEB_PAGE, DEFAULT_APPLE_STORE_WEB_PAGE) +
           IphoneId::getIphoneId(identifier);
  return setting(STORE_WEB_PAGE, DEFAULT_STORE_WEB_PAGE) + identifier;
}

// Zero padding makes the names sort in time order. Two shots within one second get the same name,
// and the later replaces the earlier. A four-digit year gives 21 characters plus the terminator,
// well within the buffer.
std::string Util::screenshotFileName(const engine::LocalDateTime& t) {
  char name[40];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d-%02d%02d%02d.png", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return name;
}

// --- Mail ---

void Util::SendEmail() {
  SendEmail("");
}

void Util::SendEmail(const std::string& txtAdd) {
  goToURL(emailLink(txtAdd));
}

// The address is inserted unescaped and is therefore checked first, while subject and body are
// escaped so that an "&" or a line break in the text cannot end its field. With no address the
// link goes straight from "mailto:" to "?subject=".
std::string Util::emailLink(const std::string& txtAdd) {
  engine::Context* c = currentContext();
  std::string address = setting(SUPPORT_MAIL, "");
  if (!address.empty() && !isPlainMailAddress(address)) {
    Logs::warn("supportMail is not a plain mail address; the mail opens without a recipient");
    address.clear();
  }
  const std::string identifier = c && c->app ? c->app->identifier : std::string();
  const std::string product = c && c->app ? c->app->productName : std::string();
  const std::string version = c && c->app ? c->app->version : std::string();
  const std::string body = txtAdd + "\r\n" + identifier + "\r\n" + Idioma::getIdioma() +
                           "\r\n\r\n--- " + product + " " + version + " ---\r\n\r\n";
  return "mailto:" + address + "?subject=" + MyEscapeURL("Game bugs") +
         "&body=" + MyEscapeURL(body);
}

std::string Util::MyEscapeURL(const std::string& url) {
  // Every byte outside the unreserved set is escaped, so a blank reads "%20" and a "+"
  // in the text reads "%2B": no mail program can take a "+" for a blank.
  return engine::percentEscape(url);
}

// --- Links ---

std::string Util::desktopLink(const std::string& url) {
  struct Mapping {
    std::string_view from;
    std::string_view to;
    std::string_view suffix;
  };
  // The first match wins, so the longer itms-apps prefix must stand before the bare one; in the
  // other order the bare entry would take those links and keep their host.
  static constexpr Mapping kMappings[] = {
      {"market://details?", "https://play.google.com/store/apps/details?", ""},
      {"market://search?", "https://play.google.com/store/search?", "&c=apps"},
      {"market://dev?", "https://play.google.com/store/apps/dev?", ""},
      {"itms-apps://itunes.apple.com/", "https://apps.apple.com/", ""},
      {"itms-apps://", "https://", ""},
  };
  // What follows the prefix is kept as it is, with the suffix after it: a search for q=abc ends in
  // q=abc&c=apps. A link that matches no entry is returned unchanged.
  for (const Mapping& m : kMappings)
    if (startsWithNoCase(url, m.from))
      return std::string(m.to) + url.substr(m.from.size()) + std::string(m.suffix);
  return url;
}

void Util::openLink(const std::string& url) {
  engine::Context* c = currentContext();
  if (!c) return;
  // goToURL(), and with it the mail and store functions, ends here, so this one check covers their
  // links too.
  if (!engine::isOpenableUrl(url)) {
    if (c->log)
      c->log->warn("link refused, only http, https and mailto open: " + schemeForLog(url));
    showToast(nullptr, Idioma::getText("link_failed"), kLinkToastSeconds);
    return;
  }
  // Nothing to open it with (no xdg-open): the player is told rather than left waiting.
  if (c->os && !c->os->openUrl(url))
    showToast(nullptr, Idioma::getText("link_failed"), kLinkToastSeconds);
}

// The rewrite must come first: openLink() refuses schemes other than http, https and mailto, so a
// market: or itms-apps: link given to it directly would not open.
void Util::goToURL(const std::string& url) {
  openLink(desktopLink(url));
}

void Util::goToRateApp() {
  engine::Context* c = currentContext();
  goToRateApp(c && c->app ? c->app->identifier : std::string());
}

void Util::goToRateThisApp() {
  goToRateApp();
}

void Util::goToRateApp(const std::string& pakage) {
  // The package may come from the notification service: escaped, it cannot change the link.
  if (Platform::isAndroid()) {
    goToURL(setting(STORE_APP_LINK, DEFAULT_STORE_APP_LINK) + engine::percentEscape(pakage));
  } else if (Platform::isIPhone()) {
    // The id is looked up before escaping, because getIphoneId() compares the package with the raw
    // identifier and an escaped one might not match.
    goToURL(setting(APPLE_STORE_APP_LINK, DEFAULT_APPLE_STORE_APP_LINK) +
            engine::percentEscape(IphoneId::getIphoneId(pakage)));
  } else {
    // Other platforms get a search for the publisher, and `pakage` is not used.
    goToURL(setting(STORE_SEARCH_LINK, DEFAULT_STORE_SEARCH_LINK) + MyEscapeURL(SEARCH_PUBLISHER));
  }
}

void Util::goToMyAPPs() {
  if (Platform::isAndroid()) {
    // SEARCH_PUBLISHER_PUB is appended as it stands, so it must already be in URL form;
    // SEARCH_PUBLISHER further down is escaped at the call.
    goToURL(setting(STORE_SEARCH_LINK, DEFAULT_STORE_SEARCH_LINK) + SEARCH_PUBLISHER_PUB);
  } else if (Platform::isIPhone()) {
    const std::string page = setting(APPLE_DEVELOPER_PAGE, "");
    // There is no default for this page, so without the setting nothing opens and only the log
    // tells of it.
    if (page.empty()) {
      Logs::warn("appleDeveloperPage is not set");
      return;
    }
    goToURL(page);
  } else {
    goToURL(setting(STORE_SEARCH_LINK, DEFAULT_STORE_SEARCH_LINK) + MyEscapeURL(SEARCH_PUBLISHER));
  }
}

bool Util::isAppIsntalled(const std::string& package) {
  engine::Context* c = currentContext();
  if (!c || !c->os) return false;
  // A query that throws counts as "not installed", so callers need no handler of their own.
  try {
    return c->os->isAppInstalled(package);
  } catch (const std::exception& e) {
    Logs::error(std::string("exception") + e.what());
    return false;
  }
}

// --- Toasts ---

void Util::showToast(engine::Component* host, const std::string& text, float seconds) {
  showToastFrom(host, TOAST_TEMPLATE, text, seconds);
}

// Returns the new toast. Null can mean that the text was queued or was already known, as well as
// that nothing could be made, so a caller must not read it as a failure.
engine::GameObject* Util::showToastFrom(engine::Component* host, const std::string& templateName,
                                        const std::string& text, float seconds) {
  engine::Context* c = currentContext();
  if (!c || !c->engine || !c->engine->scene()) return nullptr;
  engine::GameObject& root = c->engine->scene()->root();
  if (isToastShown()) {
    // The one on screen keeps its whole time; this one follows it.
    auto* queue = root.getComponent<ToastQueue>();
    if (!queue) queue = &root.add<ToastQueue>();
    // The same text again (a second tap on a hint without coins) adds nothing.
    std::vector<engine::GameObject*> shown;
    collectToasts(root, shown);
    // Only the text is compared, so the same words with another template or duration also count as
    // known.
    bool known = false;
    for (engine::GameObject* t : shown)
      if (engine::Text* label = toastText(*t)) known = known || label->text() == text;
    for (const auto& w : queue->waiting) known = known || w.text == text;
    // With eight already waiting, a further toast is dropped without a log line.
    if (!known && queue->waiting.size() < ToastQueue::kMaxWaiting)
      queue->waiting.push_back({templateName, text, seconds});
    return nullptr;
  }
  engine::GameObject* holder = dialogHolder(root);
  // The toast is made as a sibling of the dialog holder, because placeBelowDialogs() orders the
  // two by sibling index.
  engine::GameObject* toast =
      c->engine->instantiate(templateName, holder ? holder->parent() : nullptr);
  if (!toast) return nullptr;
  if (holder) placeBelowDialogs(*toast, *holder);
  // isToastShown() finds toasts by their tag alone; without one, the next toast would be drawn
  // over this one instead of waiting.
  if (!hasToastTag(*toast)) {
    Logs::warn("toast template " + templateName + " carries no \"Toast\" tag");
    toast->setTag(TOAST_TAG);
  }
  engine::Text* label = toastText(*toast);
  if (label)
    label->setText(text);
  else
    Logs::warn("toast template " + templateName + " has no text at Toast/TextToast");
  (void)host;  // the toast times itself: a host that goes first cannot leave it stuck
  // The removal timer runs on the label, or else on the first component of the toast's top object.
  // It has to be active and enabled, otherwise no timer is started and the log says so.
  engine::Component* own = label;
  if (!own && !toast->components().empty()) own = toast->components().front().get();
  if (own && own->isActiveAndEnabled())
    own->startRoutine(removeToastAfter(toast, seconds));
  else
    Logs::warn("toast template " + templateName + " has no component to time it");
  return toast;
}

bool Util::isToastShown() {
  engine::Scene* scene = currentScene();
  if (!scene) return false;
  std::vector<engine::GameObject*> toasts;
  collectToasts(scene->root(), toasts);
  return !toasts.empty();
}

void Util::destroyToasts() {
  engine::Scene* scene = currentScene();
  if (!scene) return;
  std::vector<engine::GameObject*> toasts;
  // The toasts are gathered before the first one is destroyed, so the tree is not changed while it
  // is walked. Texts waiting in the queue are not removed and can still appear afterwards.
  collectToasts(scene->root(), toasts);
  for (engine::GameObject* toast : toasts) scene->engine().destroy(*toast);
}

engine::Text* Util::toastText(engine::GameObject& toast) {
  // Templates may be topped by the "Toast" object itself or by a frame holding it.
  engine::GameObject* text =
      toast.name() == "Toast" ? toast.find("TextToast") : toast.find(TOAST_TEXT_PATH);
  return text ? text->getComponent<engine::Text>() : nullptr;
}

// --- Delayed actions ---

void Util::delayAction(engine::Component* host, float dTime, std::function<void()> callback) {
  // An empty callback is turned away now, because calling it after the wait would throw.
  if (!host || !host->isActiveAndEnabled() || !callback) {
    Logs::debug("delayAction: no live host, the action is dropped");
    return;
  }
  // The routine is started on the host, which is why a host that is missing or inactive was
  // refused above.
  host->startRoutine(runAfter(dTime, std::move(callback)));
}

// --- Screen ---

void Util::screenOn() {
  // Sets the keep-awake flag and does not itself light the display; screenOff() clears the same
  // flag.
  if (engine::Screen* screen = engine::context().screen) screen->setKeepAwake(true);
}

void Util::screenOff() {
  if (engine::Screen* screen = engine::context().screen) screen->setKeepAwake(false);
}

}  // namespace valomir
