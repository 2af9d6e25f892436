#include "platform/sessionnotices.h"

#include <string>

#include "platform/modules.h"

namespace qs {

std::unique_ptr<INotifier> SessionNotifier() {
  std::string failure;
  const auto make = reinterpret_cast<TMakeSessionNotifier>(
      ModuleSymbol(kNoticesModule, kSessionNotifierEntry, failure));
  if (!make) return nullptr;
  return std::unique_ptr<INotifier>(make());
}

}  // namespace qs
