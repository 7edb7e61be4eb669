/*
 * Keeps a process-wide table from attributes type to presenter, guarded by one mutex. Registering
 * again for a type replaces the earlier presenter.
 */
#include "ActivityPresentation.h"

#include <map>
#include <mutex>

namespace platform {
namespace {
std::mutex presenterMutex;
std::map<QString, ActivityPresenter> &presenters()
{
    static std::map<QString, ActivityPresenter> table;
    return table;
}
} // namespace

void registerActivityPresenter(const QString &attributesType, ActivityPresenter presenter)
{
    std::lock_guard lock(presenterMutex);
    presenters()[attributesType] = std::move(presenter);
}

std::optional<ActivityPresentation> presentActivity(const ActivityRecord &record)
{
    ActivityPresenter presenter;
    {
        std::lock_guard lock(presenterMutex);
        const auto found = presenters().find(record.attributesType);
        if (found == presenters().end())
            return std::nullopt;
        presenter = found->second;
    }
    // The presenter is copied out and called after the lock is released, so a presenter may itself
    // register presenters without deadlocking.
    return presenter(record);
}

} // namespace platform
