/*
 * Keeps type identifiers with their loaders in registration order and answers each query with the
 * first registered type that conforms to the one asked. Every load result is posted to the main
 * queue, whether an item was found or not.
 */
#include "ItemProvider.h"

#include "platform/runtime/MainQueue.h"
#include "platform/ui/UniformTypes.h"

namespace platform {

void NSItemProvider::registerItem(const QString &typeIdentifier, Loader loader)
{
    // Duplicates are kept; since lookups take the first match, a later entry for the same type is
    // never used.
    m_items.emplace_back(typeIdentifier, std::move(loader));
}

void NSItemProvider::registerItem(const QStringList &typeIdentifiers, const Loader &loader)
{
    for (const QString &type : typeIdentifiers)
        registerItem(type, loader);
}

QStringList NSItemProvider::registeredTypeIdentifiers() const
{
    QStringList types;
    for (const auto &[type, loader] : m_items)
        types << type;
    return types;
}

bool NSItemProvider::hasItemConformingToTypeIdentifier(const QString &typeIdentifier) const
{
    for (const auto &[type, loader] : m_items) {
        if (UTType::conforms(type, typeIdentifier))
            return true;
    }
    return false;
}

void NSItemProvider::loadItem(const QString &typeIdentifier, const QVariantMap &, Completion completion) const
{
    // Whatever thread the item comes from, the answer arrives on a later main-queue turn.
    auto deliver = [completion = std::move(completion)](const QVariant &item, const std::optional<QString> &error) {
        MainQueue::async([completion, item, error] { completion(item, error); });
    };
    for (const auto &[type, loader] : m_items) {
        if (UTType::conforms(type, typeIdentifier)) {
            loader(deliver);
            return;
        }
    }
    // With no conforming type, the error goes through the same main-queue delivery as an item
    // would.
    deliver({}, QStringLiteral("Cannot load representation of type %1").arg(typeIdentifier));
}

} // namespace platform
