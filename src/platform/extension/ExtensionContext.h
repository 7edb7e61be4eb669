#pragma once

#include "ItemProvider.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// One entry of a share request. The platform's requests may hold other kinds of input item too.
class NSInputItem {
public:
    virtual ~NSInputItem() = default;
};

// An input item of the usual kind: a list of attachments, one provider each.
class NSExtensionItem : public NSInputItem {
public:
    std::vector<std::shared_ptr<NSItemProvider>> attachments;
};

// The request an extension serves: its input items, and the way to end it. Completing tells the host (here: the
// program) that the extension is done; it happens once, later calls do nothing.
class NSExtensionContext {
public:
    using CompletionHandler = std::function<void(bool expired)>;

    explicit NSExtensionContext(std::vector<std::shared_ptr<NSInputItem>> inputItems = {});

    const std::vector<std::shared_ptr<NSInputItem>> &inputItems() const { return m_inputItems; }

    // Items returned to the host are not supported here; the request ends either way.
    void completeRequest(const QList<QVariant> &returningItems, CompletionHandler completionHandler = {});
    bool isCompleted() const { return m_completed; }

    // The host's side: told once, when the request completes.
    void setOnComplete(std::function<void()> onComplete) { m_onComplete = std::move(onComplete); }

private:
    std::vector<std::shared_ptr<NSInputItem>> m_inputItems;
    std::function<void()> m_onComplete;
    bool m_completed = false;
};

} // namespace platform
