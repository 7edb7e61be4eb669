#include "CodeRowView.h"

#include "RowIconImage.h"
#include "platform/foundation/AssignProperty.h"

namespace screens {

namespace {

// The text's first part, never ending in half of a character.
QString labelOf(const QString &text)
{
    if (text.size() <= CodeRowView::labelLength)
        return text;
    qsizetype cut = CodeRowView::labelLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace

CodeRowView::CodeRowView(std::optional<QString> title, QString url, QObject *parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_url(std::move(url))
    , m_label(labelOf(m_url))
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
    m_label = labelOf(m_url);
    m_iconImage = rowIconImage(m_url).value_or(QImage());
    emit urlChanged();
}

} // namespace screens
