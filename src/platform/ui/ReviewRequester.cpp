#include "ReviewRequester.h"

#include <QLoggingCategory>

#include <mutex>

namespace platform {
namespace {
Q_LOGGING_CATEGORY(reviewLog, "vellumo.review")

std::mutex requesterMutex;
std::shared_ptr<ReviewRequester> &currentRequester()
{
    static std::shared_ptr<ReviewRequester> requester = std::make_shared<ReviewRequester>();
    return requester;
}
} // namespace

void ReviewRequester::requestReview()
{
    ++m_count;
    qCInfo(reviewLog) << "review requested";
}

ReviewRequester &ReviewRequester::shared()
{
    std::lock_guard lock(requesterMutex);
    return *currentRequester();
}

std::shared_ptr<ReviewRequester> ReviewRequester::setShared(std::shared_ptr<ReviewRequester> requester)
{
    std::lock_guard lock(requesterMutex);
    auto previous = currentRequester();
    currentRequester() = requester ? std::move(requester) : std::make_shared<ReviewRequester>();
    return previous;
}

} // namespace platform
