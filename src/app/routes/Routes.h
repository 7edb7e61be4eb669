#pragma once

#include <QLatin1String>
#include <QString>

namespace app {

// The application's own URLs: vellumo://<host>[?<name>=<value>&...]. Handlers read them with platform::RouteURL.
namespace routes {
inline constexpr QLatin1String scheme{"vellumo"};

inline constexpr QLatin1String scanHost{"scan"};
inline constexpr QLatin1String scanImageHost{"scanImage"};
inline constexpr QLatin1String pasteHost{"paste"};
inline constexpr QLatin1String showItemWithHost{"showItemWith"};

inline constexpr QLatin1String openAfterScanItem{"openAfterScan"};
inline constexpr QLatin1String idItem{"id"};
inline constexpr QLatin1String titleItem{"title"};
} // namespace routes

// The texts the system itself opens. Nothing is percent-encoded: the values are "true", "false" or UUID texts.
QString scanURLText();
QString scanURLText(bool openAfterScan);
QString scanImageURLText();
QString pasteURLText();
QString showItemWithURLText(const QString &id);

} // namespace app
