#pragma once

#include <memory>

namespace platform {

// The review request of the store: there is no store to ask here, so a request is counted and logged.
class ReviewRequester {
public:
    virtual ~ReviewRequester() = default;
    virtual void requestReview();

    int requestCount() const { return m_count; }

    static ReviewRequester &shared();
    static std::shared_ptr<ReviewRequester> setShared(std::shared_ptr<ReviewRequester> requester);

protected:
    int m_count = 0;
};

} // namespace platform
