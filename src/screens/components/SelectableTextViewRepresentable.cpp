#include "SelectableTextViewRepresentable.h"

#include "platform/text/TextStart.h"
#include "platform/foundation/AssignProperty.h"

#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace screens {

SelectableTextViewRepresentable::SelectableTextViewRepresentable(QString text, QFont font, QObject *parent)
    : QObject(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
{
}

void SelectableTextViewRepresentable::setText(const QString &text)
{
    platform::assignProperty(m_text, text, this, &SelectableTextViewRepresentable::textChanged);
}

QString SelectableTextViewRepresentable::shownText() const
{
    return platform::textStart(m_text, shownLength);
}

void SelectableTextViewRepresentable::setFont(const QFont &font)
{
    platform::assignProperty(m_font, font, this, &SelectableTextViewRepresentable::fontChanged);
}

std::optional<QSizeF> SelectableTextViewRepresentable::sizeThatFits(std::optional<double> proposedWidth) const
{
    if (!proposedWidth)
        return std::nullopt;
    const double width = std::max(0.0, *proposedWidth);
    // Laid out as the text item lays it out (a document without margins, design metrics), so the height is the one
    // the drawn text really takes; counting lines times line spacing comes out short.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setUseDesignMetrics(true);
    document.setDefaultFont(m_font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(shownText());
    document.setTextWidth(width);
    return QSizeF(width, std::ceil(document.size().height()));
}

double SelectableTextViewRepresentable::heightForWidth(double width) const
{
    if (width <= 0)
        return 0;
    return sizeThatFits(width)->height();
}

} // namespace screens
