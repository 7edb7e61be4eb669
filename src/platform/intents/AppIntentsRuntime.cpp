/*
 * Appends shortcuts to the runtime's list, and finds a registered intent by exact title, giving
 * the first match or null.
 */
#include "AppIntentsRuntime.h"

namespace platform {

void AppIntentsRuntime::registerShortcuts(std::vector<AppShortcut> shortcuts)
{
    for (auto &shortcut : shortcuts)
        m_shortcuts.push_back(std::move(shortcut));
}

const IntentTypeInfo *AppIntentsRuntime::intentTitled(const QString &title) const
{
    for (const auto &intent : m_intents) {
        if (intent.title == title)
            return &intent;
    }
    return nullptr;
}

} // namespace platform
