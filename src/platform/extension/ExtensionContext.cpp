#include "ExtensionContext.h"

namespace platform {

NSExtensionContext::NSExtensionContext(std::vector<std::shared_ptr<NSInputItem>> inputItems)
    : m_inputItems(std::move(inputItems))
{
}

// Returning items are ignored. The host is told first, then the caller's handler gets false, and
// any later call returns at once.
void NSExtensionContext::completeRequest(const QList<QVariant> &, CompletionHandler completionHandler)
{
    if (m_completed)
        return;
    m_completed = true;
    if (m_onComplete)
        m_onComplete();
    if (completionHandler)
        completionHandler(false);
}

} // namespace platform
