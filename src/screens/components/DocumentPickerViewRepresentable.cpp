/*
 * Wraps a platform document picker for single selection and passes its pick to a callback through
 * a delegate. The constructor stores the settings, builds the coordinator from a copy of them,
 * then creates the controller as a QObject child and sets the coordinator as its delegate.
 */
#include "DocumentPickerViewRepresentable.h"

namespace screens {

void DocumentPickerViewRepresentable::Coordinator::documentPickerDidPickDocumentsAtURLs(
    platform::DocumentPickerViewController &, const std::vector<platform::URL> &urls)
{
    // An empty pick reports nothing.
    if (urls.empty())
        return;
    // A null callback is allowed; the pick is then dropped.
    if (parent.didPickDocumentCallback)
        parent.didPickDocumentCallback(urls.front());
}

DocumentPickerViewRepresentable::DocumentPickerViewRepresentable(QStringList openingContentTypes, bool asCopy,
                                                                 Callback didPickDocumentCallback, QObject *parent)
    : QObject(parent)
    , m_value{std::move(openingContentTypes), asCopy, std::move(didPickDocumentCallback)}
    , m_coordinator(std::make_unique<Coordinator>(m_value))
    , m_controller(new platform::DocumentPickerViewController(m_value.openingContentTypes, m_value.asCopy, this))
{
    m_controller->setAllowsMultipleSelection(false);
    m_controller->setDelegate(m_coordinator.get());
}

DocumentPickerViewRepresentable::~DocumentPickerViewRepresentable()
{
    // The controller is a QObject child, deleted only after m_coordinator is destroyed, so its
    // delegate pointer is cleared here first.
    m_controller->setDelegate(nullptr);
}

} // namespace screens
