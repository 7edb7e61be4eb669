#pragma once

#include "ActivityCenter.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {

// The activities the desktop shows, kept in a JSON file so that they outlive the program that started them.
// Without a file the list lives in memory.
class ActivityListFile {
public:
    struct Entry {
        ActivityRecord record;
        uint notificationID = 0;
        QString server; // unique bus name of the notification service that shows it
    };

    explicit ActivityListFile(std::optional<QString> path);

    std::optional<QString> path() const { return m_path; }
    std::vector<Entry> read() const;
    // Atomic; a failed write keeps the old file.
    void write(const std::vector<Entry> &entries);

private:
    std::optional<QString> m_path;
    std::vector<Entry> m_memory;
};

} // namespace platform
