// The flag of the current language on an image widget. It follows a language change in the
// very next frame, wherever the change came from, and a press on it opens the language
// dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {
class PrefStore;
}

namespace valomir {

class FlagChoosser : public engine::Component {
 public:
  // The language whose flag is shown (empty until the first refresh).
  std::string idioma;
  // The ten flags: en (and any unlisted code), es, fr, pt, it, de, hu, ca, ru, nl.
  std::vector<engine::SpritePtr> banderas;

  const char* typeName() const override { return "FlagChoosser"; }
  // Fields: idioma, banderas; handler changeIdioma.
  void fields(engine::FieldBinder& f) override;
  // Shows the flag and makes a press open the language dialog.
  void start() override;
  // Follows the language.
  void update(float deltaTime) override;

  // Shows the current language's flag when it is not the one shown.
  void changeIdioma();
  // The index of a language code in banderas.
  static int getIdiomaNum(const std::string& idioma);

 private:
  bool wired_ = false;
  engine::PrefStore* seenStore_ = nullptr;  // the store and its revision last read
  std::uint64_t seenRevision_ = 0;
};

}  // namespace valomir
