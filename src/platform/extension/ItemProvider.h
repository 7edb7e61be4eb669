#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// One shared thing handed to an extension, offered under one or more type identifiers. The item a load delivers is
// whatever the sharer put there: a URL (platform::URL), data (QByteArray), an image (QImage), a text (QString) or
// anything else. Loads answer on the main queue, never within the call.
class NSItemProvider {
public:
    // The item, or the platform's loading error (its text); neither counts as a failed load.
    using Completion = std::function<void(const QVariant &item, const std::optional<QString> &error)>;
    // Produces the item for one type; may answer at once or later, on any thread.
    using Loader = std::function<void(Completion)>;

    // Offers the item under a type; a provider asked for a type looks for the first registered type that conforms.
    void registerItem(const QString &typeIdentifier, Loader loader);
    // The same item under every given type.
    void registerItem(const QStringList &typeIdentifiers, const Loader &loader);

    QStringList registeredTypeIdentifiers() const;
    bool hasItemConformingToTypeIdentifier(const QString &typeIdentifier) const;

    // Options are kept for the platform's form; none are understood.
    void loadItem(const QString &typeIdentifier, const QVariantMap &options, Completion completion) const;

    // What the sharer calls the item (a file's name, a link), for messages; empty when it gave none.
    QString suggestedName() const { return m_suggestedName; }
    void setSuggestedName(const QString &name) { m_suggestedName = name; }

private:
    std::vector<std::pair<QString, Loader>> m_items;
    QString m_suggestedName;
};

} // namespace platform
