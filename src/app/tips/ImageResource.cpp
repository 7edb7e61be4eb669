/*
 * Loads the program's PNG assets by name from the binary that holds this code. It keeps every
 * decoded image in a process-wide cache keyed by name, so each file is read at most once.
 */
#include "ImageResource.h"

#include "platform/foundation/Bundle.h"

#include <QHash>

#include <mutex>

namespace app {

namespace {

// Only its address matters: it tells which binary holds the application's code.
class ResourceBundleClass {
public:
    static void anchor() {}
};

const platform::Bundle &resourceBundle()
{
    // Found once, from the address of a function compiled into this code.
    static const platform::Bundle bundle =
        platform::Bundle::containing(reinterpret_cast<const void *>(&ResourceBundleClass::anchor));
    return bundle;
}

QImage named(const QString &name)
{
    static std::mutex mutex;
    static QHash<QString, QImage> made;
    std::lock_guard lock(mutex);
    auto found = made.constFind(name);
    if (found == made.constEnd())
        found = made.insert(name, QImage(ImageResource::path(name)));
    return *found;
}

} // namespace

QString ImageResource::path(const QString &name)
{
    return resourceBundle().pathForResource(QStringLiteral("Assets/") + name + QStringLiteral(".png")).value_or(QString());
}

QImage ImageResource::makerLogo() { return named(QStringLiteral("PallomarLogo")); }
QImage ImageResource::shareIcon() { return named(QStringLiteral("ShareIcon")); }
QImage ImageResource::iconOpen() { return named(QStringLiteral("icon.open")); }

} // namespace app
