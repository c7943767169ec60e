// The live catalogue in a build without it (the browser's): never available, so every game
// plays the shipped lists and the game never offers or mentions the live source.
#include <chrono>

#include "catalogue/AmazonWebService.h"

namespace valomir {

namespace {
constexpr const char* kNotInThisBuild = "the live catalogue is not part of this build";
}

bool AmazonWebService::loadSettings() {
  settingsLoaded_ = true;
  unavailableReason_ = kNotInThisBuild;
  return false;
}

bool AmazonWebService::isAvailable() {
  return false;
}

std::string AmazonWebService::unavailableReason() {
  return kNotInThisBuild;
}

bool AmazonWebService::hasProducts(int, const std::string&) {
  return false;
}

bool AmazonWebService::isFailing() {
  return false;
}

std::optional<Item> AmazonWebService::getItemRandom(int, const std::string&) {
  return std::nullopt;
}

void AmazonWebService::reset() {
  idioma.clear();
  lastASINS.clear();
  lastNodeBrowses.clear();
  shippedListsChosen.store(false);
  offerMade = false;
}

AmazonWebService::DrawScope::DrawScope(Sink sink, std::int64_t utcMicrosAtStart, engine::Http* http,
                                       std::stop_token stop, std::vector<std::string> avoid)
    : sink_(std::move(sink)),
      utcMicrosAtStart_(utcMicrosAtStart),
      steadyAtStart_(0),
      http_(http),
      stop_(std::move(stop)),
      avoid_(std::move(avoid)),
      previous_(nullptr) {}

AmazonWebService::DrawScope::~DrawScope() = default;

}  // namespace valomir
