// Registration of the shell/ components that scene files create by type name.
#include "engine/ComponentRegistry.h"
#include "shell/Appear.h"
#include "shell/AspectUtility.h"
#include "shell/BackButton.h"
#include "shell/ButtonDropdown.h"
#include "shell/ButtonPressEventTrigger.h"
#include "shell/Destroy.h"
#include "shell/DialogAbout.h"
#include "shell/DialogDefault.h"
#include "shell/DialogDefaultColors.h"
#include "shell/Gradient.h"
#include "shell/HighContrast.h"
#include "shell/HighContrastToggle.h"
#include "shell/LargeText.h"
#include "shell/LargeTextToggle.h"
#include "shell/LoadingEffect.h"
#include "shell/LongPressEventTrigger.h"
#include "shell/TemplateLoader.h"

namespace valomir {

// MenuSwitch is abstract, so its concrete subclasses HighContrastToggle and LargeTextToggle are
// added instead. ToastQueue has no entry because Util::showToastFrom() adds it from code to the
// scene's root. A new shell component that scene files are to name needs its header included above
// and its own line here.
void registerShellComponents(engine::ComponentRegistry& registry) {
  registry.add<DialogDefaultColors>();
  registry.add<DialogDefault>();
  registry.add<DialogAbout>();
  registry.add<ButtonDropdown>();
  registry.add<BackButton>();
  registry.add<ButtonPressEventTrigger>();
  registry.add<LongPressEventTrigger>();
  registry.add<Appear>();
  registry.add<LoadingEffect>();
  registry.add<Gradient>();
  registry.add<AspectUtility>();
  registry.add<Destroy>();
  registry.add<TemplateLoader>();
  registry.add<HighContrast>();
  registry.add<HighContrastToggle>();
  registry.add<LargeText>();
  registry.add<LargeTextToggle>();
}

}  // namespace valomir
