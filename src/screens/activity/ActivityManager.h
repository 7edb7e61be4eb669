#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace screens {

// Starts the Live Activity of one code. Callers use the operation without keeping an instance.
class ActivityManager {
public:
    // Beside the store in the app-group container; the image of the last code started.
    static constexpr const char *imageFileName = "activityQRCache.png";
    static constexpr int imageSize = 300;

    ActivityManager() = default;
    virtual ~ActivityManager() = default;

    // Ends the activities already showing this id, writes the code's image, then requests a new activity; a refused
    // request is one console line. `completion` runs once all of that is done (nobody needs to wait for it).
    virtual void startLiveActivity(const QString &id, const std::optional<QString> &title, const QString &url,
                                   std::function<void()> completion = {});
};

} // namespace screens
