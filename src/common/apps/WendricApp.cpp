/*
 * Gives each of the maker's applications its localized name and description, a cached icon and a
 * store link, all read from the library bundle. Each lookup goes through a fixed table indexed by
 * the case's raw value. Names and descriptions are looked up on every call, while icons are cached
 * for the whole process behind a mutex.
 */
#include "WendricApp.h"

#include "common/ResourceBundle.h"
#include "platform/foundation/LocalizedString.h"

#include <QHash>

#include <mutex>

namespace WendricCommon {
namespace {

struct Entry {
    const char *name; // the name as written in the string table, also the icon's and the store identifier's key
    const char *descriptionKey;
};

const Entry &entry(WendricApp::Case value)
{
    static const Entry entries[] = {
        {"Tallowick", "TALLOWICK_DESCRIPTION"},
        {"Vellumo", "VELLUMO_DESCRIPTION"},
        {"Marrowlit", "MARROWLIT_DESCRIPTION"},
        {"Sondrafel", "SONDRAFEL_DESCRIPTION"},
    };
    // Indexed directly by the raw value, so the rows must stay in the order of Case 0 to 3, and a
    // new case needs a row here.
    return entries[int(value)];
}

} // namespace

std::optional<WendricApp> WendricApp::fromRawValue(int rawValue)
{
    // Example: 3 gives sondrafel, while 4 and -1 give nothing.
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
    // The lock covers both the lookup and the load, so two threads asking for the same icon load
    // it once. A missing or unreadable file is cached as a null image and never tried again.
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
    // The store's page prefix and each application's store identifier are the maker's data in the bundle.
    const platform::Bundle &bundle = libraryBundle();
    const QVariantMap identifiers =
        bundle.infoDictionary().value_or(QVariantMap()).value(QStringLiteral("WendricStoreIdentifiers")).toMap();
    const QString identifier = identifiers.value(QString::fromLatin1(entry(m_case).name)).toString();
    // The store prefix followed by the identifier stored under the application's name; a missing
    // identifier leaves the prefix alone.
    return *platform::URL::fromString(bundle.infoText(QStringLiteral("WendricStorePagePrefix")) + identifier);
}

} // namespace WendricCommon
