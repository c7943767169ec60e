// The game's toolbox for the world outside it: sharing a score text (optionally with a
// screenshot), the problem-report mail, store and web links, short-lived messages over the
// screen (toasts), delayed actions and the screen's sleep switch. Everything is static and
// returns at once.
//
// On the desktop there is no share sheet: the message goes on the clipboard and a toast
// says so; a screenshot is written to the data folder and its path travels with the text.
// Store links that only a phone can open (market://, itms-apps://) are turned into the
// store's web pages, and only http, https and mailto links are ever opened.
//
// Sections: settings, sharing, mail, links, toasts, delayed actions, screen.
#pragma once

#include <functional>
#include <string>

#include "engine/Clock.h"

namespace engine {
class Component;
class GameObject;
class Text;
}  // namespace engine

namespace valomir {

class Util {
 public:
  // --- Settings of the build (keys in engine::context().settings) ---
  // Support mail address of the problem report; empty leaves the recipient to the player.
  static constexpr const char* SUPPORT_MAIL = "supportMail";
  // Store app link to an app page; the package identifier is appended.
  static constexpr const char* STORE_APP_LINK = "storeAppLink";
  // Store app search link; a search text is appended.
  static constexpr const char* STORE_SEARCH_LINK = "storeSearchLink";
  // Apple store app link to an app page; the numeric App Store id is appended.
  static constexpr const char* APPLE_STORE_APP_LINK = "appleStoreAppLink";
  // Store web page of an app; the package identifier is appended.
  static constexpr const char* STORE_WEB_PAGE = "storeWebPage";
  // Apple store web page of an app; the numeric App Store id is appended.
  static constexpr const char* APPLE_STORE_WEB_PAGE = "appleStoreWebPage";
  // The maker's developer page on the Apple store, a whole address.
  static constexpr const char* APPLE_DEVELOPER_PAGE = "appleDeveloperPage";
  // Defaults of the link settings: the stores' public link forms.
  static constexpr const char* DEFAULT_STORE_APP_LINK = "market://details?id=";
  static constexpr const char* DEFAULT_STORE_SEARCH_LINK = "market://search?q=";
  static constexpr const char* DEFAULT_APPLE_STORE_APP_LINK = "itms-apps://itunes.apple.com/app/id";
  static constexpr const char* DEFAULT_STORE_WEB_PAGE =
      "https://play.google.com/store/apps/details?id=";
  static constexpr const char* DEFAULT_APPLE_STORE_WEB_PAGE = "https://apps.apple.com/app/id";
  // Publisher search texts of the store.
  static constexpr const char* SEARCH_PUBLISHER = "Lumor Games";
  static constexpr const char* SEARCH_PUBLISHER_PUB = "pub:Lumor+Games";

  // --- Toasts ---
  // Template of the ordinary toast.
  static constexpr const char* TOAST_TEMPLATE = "CanvasToast";
  // Tag carried by every toast's top object; at most one such object is on screen.
  static constexpr const char* TOAST_TAG = "Toast";
  // Path of a toast's text from the scene root (the top object is named "Toast").
  static constexpr const char* TOAST_TEXT_PATH = "Toast/TextToast";

  // --- Sharing ---
  // Shares getShareText() with share(txt).
  static void share();
  // Shares `txt`, one blank and getDownloadLink(); on the desktop it goes on the clipboard
  // and a toast ("share_copied") says so.
  static void share(const std::string& txt);
  // Shares a screenshot of the whole screen with the same message; on the desktop the PNG
  // goes to the data folder and its path follows the message on the clipboard.
  static void shareWithScreenShot(const std::string& txt);
  // The translation of "compartir_punts" with every "#appname" replaced by the product name.
  static std::string getShareText();
  // `txt` + " " + getDownloadLink(): what every share carries.
  static std::string shareMessage(const std::string& txt);
  // The store's web page of this game (the Apple store's on Apple platforms).
  static std::string getDownloadLink();
  // "yyyy-MM-dd-HHmmss.png" of a local time: the screenshot's file name.
  static std::string screenshotFileName(const engine::LocalDateTime& time);

  // --- Mail ---
  // SendEmail("").
  static void SendEmail();
  // Opens the pre-filled problem-report mail, with `txtAdd` on its first line.
  static void SendEmail(const std::string& txtAdd);
  // The mailto link that SendEmail(txtAdd) opens.
  static std::string emailLink(const std::string& txtAdd);
  // Percent-encodes `url` for use inside a link; a blank becomes "%20", never "+".
  static std::string MyEscapeURL(const std::string& url);

  // --- Links ---
  // Opens `url` with the system (browser or mail program); store app links become their
  // web pages, and anything but http, https and mailto is refused with a log line.
  static void goToURL(const std::string& url);
  // goToRateApp(this game's identifier).
  static void goToRateApp();
  // The same as goToRateApp().
  static void goToRateThisApp();
  // Opens the store page of `pakage` (Android, Apple) or the store search for the publisher.
  static void goToRateApp(const std::string& pakage);
  // Opens the maker's other games in the store.
  static void goToMyAPPs();
  // Whether an application with the identifier `package` is installed and can be started
  // (on the desktop: a desktop entry of that name); false when the system cannot tell.
  static bool isAppIsntalled(const std::string& package);
  // The link a desktop opens for `url`: market:// and itms-apps:// links become the
  // stores' web pages, anything else is returned unchanged.
  static std::string desktopLink(const std::string& url);

  // --- Toasts ---
  // Shows `text` in a "CanvasToast" toast for `seconds` of game time. A toast on screen
  // keeps its whole time and this one follows it (a few wait at most, each text once).
  // Toasts are drawn above the screen and below its dialogs and menu. `host` may be null:
  // the toast times itself.
  static void showToast(engine::Component* host, const std::string& text, float seconds);
  // Shows a toast made from `templateName` (top object tagged "Toast", text at
  // "Toast/TextToast") for `seconds`; its top object, or null when it waits for the toast
  // on screen or the template cannot be made.
  static engine::GameObject* showToastFrom(engine::Component* host, const std::string& templateName,
                                           const std::string& text, float seconds);
  // Whether an object tagged "Toast" is in the current scene.
  static bool isToastShown();
  // Requests destruction of every object tagged "Toast".
  static void destroyToasts();
  // The text widget of a toast's top object, or null.
  static engine::Text* toastText(engine::GameObject& toast);

  // --- Delayed actions ---
  // Runs a routine on `host` that waits `dTime` seconds of game time, then calls `callback`
  // once; nothing happens when `host` is not live.
  static void delayAction(engine::Component* host, float dTime, std::function<void()> callback);

  // --- Screen ---
  // The display never sleeps for inactivity while the game runs.
  static void screenOn();
  // The display may sleep again after the system's short time-out.
  static void screenOff();

 private:
  static std::string setting(const char* key, const char* def);
  static void openLink(const std::string& url);
};

}  // namespace valomir
