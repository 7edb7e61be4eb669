#pragma once

#include "platform/foundation/URL.h"
#include "platform/ui/DocumentPicker.h"

#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>

namespace screens {

// The document picker for one item: the first picked URL goes to the callback; a cancelled picker reports nothing.
class DocumentPickerViewRepresentable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DocumentPickerViewRepresentableObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(platform::DocumentPickerViewController *controller READ controller CONSTANT)

public:
    using Callback = std::function<void(const platform::URL &)>;

    struct Value {
        QStringList openingContentTypes;
        bool asCopy = false;
        Callback didPickDocumentCallback;
    };

    // The picker's delegate, holding a copy of the representable.
    class Coordinator : public platform::DocumentPickerViewController::Delegate {
    public:
        explicit Coordinator(Value parent)
            : parent(std::move(parent))
        {
        }
        void documentPickerDidPickDocumentsAtURLs(platform::DocumentPickerViewController &,
                                                  const std::vector<platform::URL> &urls) override;

        Value parent;
    };

    DocumentPickerViewRepresentable(QStringList openingContentTypes, bool asCopy, Callback didPickDocumentCallback,
                                    QObject *parent = nullptr);
    ~DocumentPickerViewRepresentable() override;

    QStringList openingContentTypes() const { return m_value.openingContentTypes; }
    bool asCopy() const { return m_value.asCopy; }
    // The picker, made with single selection and this representable's coordinator as its delegate.
    platform::DocumentPickerViewController *controller() const { return m_controller; }

private:
    Value m_value;
    std::unique_ptr<Coordinator> m_coordinator;
    platform::DocumentPickerViewController *m_controller;
};

} // namespace screens
