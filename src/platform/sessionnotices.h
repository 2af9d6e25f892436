// The desktop's notices for a command run from a terminal, through the notices module (the
// D-Bus notifier with QtDBus, loaded only when a command tells something).
#pragma once

#include <memory>

#include "platform/notifier.h"

namespace qs {

// The notices module's TDBusNotifier on the session bus when this process has one; none when
// it has none or the module cannot be loaded: a command then tells nothing, as a service
// started without a desktop has no one to tell.
std::unique_ptr<INotifier> SessionNotifier();

// The module's entry: a new TDBusNotifier on the session bus, or nullptr without one.
inline constexpr const char* kNoticesModule = "quorvex-summit-notices";
inline constexpr const char* kSessionNotifierEntry = "QsMakeSessionNotifier";
using TMakeSessionNotifier = INotifier* (*)();

}  // namespace qs
