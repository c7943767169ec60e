// The maker's notices on the start screen: each time this component is created it shows
// the notice fetched at an earlier start (if one is due), then asks the notification
// service for the current one and caches its picture for the next start.
//
// A notice is six text fields kept in one preference, joined with ";": message id, type,
// package, message, picture id on the image host, and the picture itself as Base64 PNG.
// It is not shown at the first creation on an installation, not before the next calendar
// day after "later" or "close", never again once turned down, and not while the app it
// names is installed. Only one dialog shows per launch (shaMostrat, honoured by the rate
// prompt).
//
// Everything from outside is checked where it enters: the stored message id is
// percent-escaped in the request, the picture id in the picture address, a picture is
// decoded only when it is a well-formed PNG or JPEG within a size bound, and a link is
// opened only when it is an http or https address.
//
// Sections: constants, fields, lifecycle, dialog, service, pictures, stored state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ImageData.h"
#include "engine/Resources.h"

namespace engine {
class GameObject;
struct HttpResponse;
}  // namespace engine

namespace valomir {

class DialogNotification : public engine::Component {
 public:
  // --- Message types ---
  static constexpr int CRITICAL_UPDATE = 1;         // critical update notice
  static constexpr int UPDATE = 2;                  // update notice
  static constexpr int PUBLICITY = 3;               // announcement of an app, with picture
  static constexpr int INTERNAL_MESSAGE = 4;        // internal message, a single OK
  static constexpr int MESSAGE = 5;                 // message
  static constexpr int PUBLICITY_MESSAGE_FIX = 6;   // announcement with fixed wording, picture
  static constexpr int PUBLICITY_MESSAGE_LINK = 7;  // titled message with a web link, picture

  // --- Button labels (translation tags) ---
  static constexpr const char* BOTO_OK = "OK";                 // a single acknowledgement
  static constexpr const char* BOTO_DESCARGAR = "download";    // opens the store page
  static constexpr const char* BOTO_CANCELAR = "close";        // closes until tomorrow
  static constexpr const char* BOTO_DESPRES = "later";         // waits until tomorrow
  static constexpr const char* BOTO_NO_GRACIES = "no_thanks";  // never again

  // --- Settings of the build ---
  // The notification service endpoint; the query is appended to it.
  static constexpr const char* PATH_NOTIFICATION = "pathNotification";
  // The image host's download endpoint, ending in "export=view&id=".
  static constexpr const char* URL_IMAGE = "URL_IMAGE";
  // Time-out of each request in milliseconds (a slow service must not keep a request open).
  static constexpr const char* TIMEOUT_SETTING = "notificationTimeoutMs";
  static constexpr long DEFAULT_TIMEOUT_MS = 10000;

  // --- Preference keys ---
  static constexpr const char* INFORMATION_KEY = "text_information2";  // the saved notice
  static constexpr const char* TICKS_KEY = "DialogNoti";  // day of the last "later"/"close"
  static constexpr const char* FIRST_OPEN_KEY = "firts_time_open_app";  // 1 once created
  static constexpr const char* NO_MORE_KEY = "NO_MORE";  // + package + id: turned down

  // --- Bounds on what the services send ---
  // The service's answer: six short texts.
  static constexpr std::size_t MAX_ANSWER_BYTES = 64 * 1024;
  // A picture download.
  static constexpr std::size_t MAX_PICTURE_BYTES = 4 * 1024 * 1024;
  // A picture's width times height; a title picture needs far less.
  static constexpr std::int64_t MAX_PICTURE_PIXELS = 1024 * 1024;

  // The longest message text shown, in bytes; a longer one is cut (at a whole character)
  // and ends in an ellipsis, so that it stays inside its box and keeps the buttons free.
  static constexpr std::size_t MAX_MESSAGE_BYTES = 600;

  // 100 ns ticks in a day.
  static constexpr std::int64_t TICKS_PER_DAY = 864'000'000'000LL;

  // --- Fields ---
  // Diagnostic lines with the prefix "DialogN: "; the platform sent becomes "NO".
  bool debug = false;
  // A dialog has been shown since this component was last created (one per launch).
  // Class-wide, kept in the session.
  static bool& shaMostrat();
  // The notice was considered (and fetched) in this run: a return to the start screen
  // neither shows it again nor asks the service again. Kept in the session.
  static bool& checkedThisLaunch();

  const char* typeName() const override { return "DialogNotification"; }
  // Fields: debug.
  void fields(engine::FieldBinder& f) override;
  // Decides whether to show the saved notice, then starts the fetch.
  void awake() override;

  // --- The dialog ---
  // Reads the saved notice and creates the dialog if it qualifies.
  void showDialog();
  // Fills and shows the dialog under "Body"; nothing without a "Body" child.
  void create(int MESSAGE_TYPE, const std::string& missatge, const std::string& package,
              const std::string& message_id, const std::string& image, const std::string& url);
  // The "Body" child (the dialog), or null.
  engine::GameObject* body() const;

  // --- The service ---
  // The request address for the endpoint `path` with this game's facts and the saved id.
  std::string requestUrl(const std::string& path) const;
  // Routine: fetches the current notice and saves it.
  engine::Task downloadNotifications();
  // Takes the service's answer (what downloadNotifications does once it arrives).
  void handleNotificationAnswer(const engine::HttpResponse& response);
  // Routine: downloads the picture of field 4 and caches it as Base64 in field 5.
  engine::Task downloadImage(std::vector<std::string> fields);
  // Takes a picture download for the notice `fields` (what downloadImage does with it).
  void handleImageAnswer(const std::vector<std::string>& fields,
                         const engine::HttpResponse& response);
  // The service's answer as fields: the first two and the last two characters dropped,
  // the rest split at every "\",\"" (empty pieces kept). Empty for answers under 4 bytes.
  static std::vector<std::string> JSonToArray(std::string_view text);

  // --- Pictures ---
  // The cached Base64 picture as a displayable sprite (PNG or JPEG within the size bound),
  // or null; `error` (when given) says why.
  static engine::SpritePtr Base64ToSprite(std::string_view text, std::string* error = nullptr);
  // Unsigned 16-bit big-endian value at `offset` (0 when the bytes end before it).
  static int ReadInt(std::string_view bytes, std::size_t offset);
  // PNG of the picture as Base64, or empty when the encoding fails.
  static std::string Texture2DToBase64(const engine::ImageData& image);

  // --- Stored state ---
  // The saved notice, its fields joined with ";".
  static std::string getInformation();
  // Saves the fields joined with ";".
  static void saveInformation(const std::vector<std::string>& fields);
  // The saved notice split at every ";".
  static std::vector<std::string> getSplitInformation();
  // Saved field 0 (message id) and field 2 (package), trimmed; empty when absent.
  static std::string getIdNotificationSaved();
  static std::string getPackageNameNotificationSaved();
  // The stored "later" day as ticks of local midnight; 0 when none (or not a number).
  static std::int64_t getTicks();
  // Stores today's local-midnight tick count.
  static void saveTicks();
  // Stores "0": a notice is due again at the next creation.
  static void resetTicks();
  // Whether this component was never created on this installation.
  static bool isFirstOpenApp();
  // Stores 0 when `first`, else 1.
  static void saveFirstOpenApp(bool first);
  // The "NO_MORE" key of (package, id) holds 1; sets it to 1.
  static bool isDontShowMore(const std::string& id, const std::string& package);
  static void dontShowMore(const std::string& id, const std::string& package);

  // A debug line "DialogN: " + text (only with debug on).
  void showLog(const std::string& text) const;
  // An error line "DialogN: " + text (only with debug on).
  void showLogError(const std::string& text) const;

 private:
  // Whether `text` is an http or https address (the only links a notice may open).
  static bool isWebAddress(const std::string& text);
};

}  // namespace valomir
