#pragma once

#include "platform/foundation/URL.h"

#include <QHashFunctions>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace WendricCommon {

// The maker's applications, this one included. Names, descriptions and icons come from the library's bundle.
class WendricApp {
public:
    enum Case : int {
        tallowick = 0,
        vellumo = 1,
        marrowlit = 2,
        sondrafel = 3,
    };

    constexpr WendricApp(Case value) : m_case(value) {}

    // Absent for any raw value but 0 to 3.
    static std::optional<WendricApp> fromRawValue(int rawValue);
    // Every entry in raw-value order.
    static const std::vector<WendricApp> &allCases();

    Case value() const { return m_case; }
    int rawValue() const { return int(m_case); }
    int id() const { return rawValue(); }

    // Looked up afresh on every read in the library's string table; a missing entry reads as its key.
    QString name() const;
    QString description() const;
    // The image resource named after the application.
    QImage icon() const;
    // The application's page in the store.
    platform::URL link() const;

    bool operator==(const WendricApp &) const = default;

private:
    Case m_case;
};

inline size_t qHash(WendricApp app, size_t seed = 0) { return ::qHash(app.rawValue(), seed); }

} // namespace WendricCommon

template <>
struct std::hash<WendricCommon::WendricApp> {
    size_t operator()(WendricCommon::WendricApp app) const noexcept { return std::hash<int>()(app.rawValue()); }
};
