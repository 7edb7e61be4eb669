#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELLUMO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLUMO_LEAK_CHECK 1
#endif
#endif
#ifdef VELLUMO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

// While one lives, what this thread allocates is left out of the leak check. Only for memory that Qt never frees
// and that a suppression cannot single out: Qt is built without frame pointers, so the recorded stack of such an
// allocation ends inside Qt, where it looks like any other. Keep the scope to the few calls that need it.
class QtLeaksIgnored {
public:
    QtLeaksIgnored()
    {
#ifdef VELLUMO_LEAK_CHECK
        __lsan_disable();
#endif
    }
    ~QtLeaksIgnored()
    {
#ifdef VELLUMO_LEAK_CHECK
        __lsan_enable();
#endif
    }
    QtLeaksIgnored(const QtLeaksIgnored &) = delete;
    QtLeaksIgnored &operator=(const QtLeaksIgnored &) = delete;
};

} // namespace testing_support
