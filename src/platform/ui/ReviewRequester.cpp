/*
 * Counts and logs review requests. The shared requester is a plain ReviewRequester unless it is
 * replaced.
 */
#include "ReviewRequester.h"

#include "platform/foundation/SharedService.h"

#include <QLoggingCategory>


namespace platform {
namespace {
Q_LOGGING_CATEGORY(reviewLog, "vellumo.review")
} // namespace

using SharedRequester = SharedService<ReviewRequester, ReviewRequester>;

void ReviewRequester::requestReview()
{
    // The count feeds requestCount(), and each request is logged at info level under
    // vellumo.review.
    ++m_count;
    qCInfo(reviewLog) << "review requested";
}

ReviewRequester &ReviewRequester::shared()
{
    return *SharedRequester::get();
}

std::shared_ptr<ReviewRequester> ReviewRequester::setShared(std::shared_ptr<ReviewRequester> requester)
{
    return SharedRequester::replace(std::move(requester));
}

} // namespace platform
