#pragma once

#include <memory>
#include <mutex>

namespace platform {

// The one process-wide instance of a platform service, which tests swap for a recorder. Setting none puts the
// program's own service (Default) back.
template <typename Service, typename Default>
class SharedService {
public:
    static std::shared_ptr<Service> get()
    {
        std::lock_guard lock(mutex());
        return slot();
    }

    // Returns the service that was in place.
    static std::shared_ptr<Service> replace(std::shared_ptr<Service> service)
    {
        std::lock_guard lock(mutex());
        auto previous = slot();
        slot() = service ? std::move(service) : std::make_shared<Default>();
        return previous;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::shared_ptr<Service> &slot()
    {
        static std::shared_ptr<Service> current = std::make_shared<Default>();
        return current;
    }
};

} // namespace platform
