#pragma once

#include <memory>
#include <mutex>

namespace platform {

// The one process-wide instance of a service, which tests swap for a recorder. The program's own service (Default)
// is made on first use, since making it may reach out to the desktop; setting none puts it back the same way.
template <typename Service, typename Default>
class SharedService {
public:
    static std::shared_ptr<Service> get()
    {
        std::lock_guard lock(mutex());
        if (!slot())
            slot() = std::make_shared<Default>();
        return slot();
    }

    // Returns the service that was in place.
    static std::shared_ptr<Service> replace(std::shared_ptr<Service> service)
    {
        std::lock_guard lock(mutex());
        auto previous = slot();
        slot() = std::move(service);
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
        static std::shared_ptr<Service> current;
        return current;
    }
};

} // namespace platform
