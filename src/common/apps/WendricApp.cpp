#include "WendricApp.h"

#include "common/ResourceBundle.h"
#include "platform/LocalizedString.h"

#include <QHash>

#include <mutex>

namespace WendricCommon {
namespace {

// The secure address of the store's product pages, to which each application's store identifier is joined.
constexpr const char *storePagePrefix = "https://store.wendric.example/app/id";

struct Entry {
    const char *name;           // the name as written in the string table, also the icon's name
    const char *descriptionKey;
    const char *storeIdentifier;
};

const Entry &entry(WendricApp::Case value)
{
    static const Entry entries[] = {
        {"Tallowick", "TALLOWICK_DESCRIPTION", "6104382957"},
        {"Vellumo", "VELLUMO_DESCRIPTION", "6447103825"},
        {"Marrowlit", "MARROWLIT_DESCRIPTION", "6471920346"},
        {"Sondrafel", "SONDRAFEL_DESCRIPTION", "6502183746"},
    };
    return entries[int(value)];
}

} // namespace

std::optional<WendricApp> WendricApp::fromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > int(sondrafel))
        return std::nullopt;
    return WendricApp(Case(rawValue));
}

const std::vector<WendricApp> &WendricApp::allCases()
{
    static const std::vector<WendricApp> all = {tallowick, vellumo, marrowlit, sondrafel};
    return all;
}

QString WendricApp::name() const
{
    return platform::localizedString(libraryBundle(), QString::fromLatin1(entry(m_case).name));
}

QString WendricApp::description() const
{
    return platform::localizedString(libraryBundle(), QString::fromLatin1(entry(m_case).descriptionKey));
}

QImage WendricApp::icon() const
{
    // Each icon is read once, on first use.
    static std::mutex mutex;
    static QHash<int, QImage> icons;
    std::lock_guard lock(mutex);
    auto found = icons.constFind(rawValue());
    if (found == icons.constEnd()) {
        QImage image;
        if (const auto path = libraryBundle().pathForResource(QString::fromLatin1(entry(m_case).name) +
                                                              QStringLiteral(".png")))
            image.load(*path);
        found = icons.insert(rawValue(), image);
    }
    return *found;
}

platform::URL WendricApp::link() const
{
    return *platform::URL::fromString(QString::fromLatin1(storePagePrefix) +
                                      QString::fromLatin1(entry(m_case).storeIdentifier));
}

} // namespace WendricCommon
