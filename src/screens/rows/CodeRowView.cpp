/*
 * Keeps a code row's title and text, and derives from the text a shortened label and a link-kind
 * icon, recomputing both whenever the text changes.
 */
#include "CodeRowView.h"

#include "RowIconImage.h"
#include "platform/text/TextStart.h"
#include "platform/foundation/AssignProperty.h"

namespace screens {

CodeRowView::CodeRowView(std::optional<QString> title, QString url, QObject *parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_url(std::move(url))
    , m_label(platform::textStart(m_url, labelLength))
    , m_iconImage(rowIconImage(m_url).value_or(QImage()))
{
}

void CodeRowView::setTitle(const std::optional<QString> &title)
{
    platform::assignProperty(m_title, title, this, &CodeRowView::titleChanged);
}

void CodeRowView::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    m_label = platform::textStart(m_url, labelLength);
    m_iconImage = rowIconImage(m_url).value_or(QImage());
    emit urlChanged();
}

} // namespace screens
