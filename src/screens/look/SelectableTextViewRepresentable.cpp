/*
 * Holds a text and font for a selectable text view and measures the height that text needs at a
 * given width. Each line-separated paragraph is laid out with wrapping at word boundaries, or
 * anywhere when a word is too long, and counted in whole lines.
 */
#include "SelectableTextViewRepresentable.h"

#include <QFontMetricsF>
#include <QTextLayout>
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
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

void SelectableTextViewRepresentable::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    emit fontChanged();
}

std::optional<QSizeF> SelectableTextViewRepresentable::sizeThatFits(std::optional<double> proposedWidth) const
{
    // Without a proposed width there is no fitting size to report.
    if (!proposedWidth)
        return std::nullopt;
    // A negative proposal is measured as zero width.
    const double width = std::max(0.0, *proposedWidth);
    // Each paragraph is laid out on its own, lines advancing by the font's line spacing (its leading included).
    const QFontMetricsF metrics(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double height = 0;
    // CRLF is folded to LF first, so a Windows line break separates paragraphs once and leaves no
    // stray carriage return in the text.
    const QStringList paragraphs = QString(m_text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, m_font);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        // An empty paragraph still takes one line, so "a\n\nb" at a wide width measures 3 ×
        // lineSpacing.
        height += std::max(1, lines) * metrics.lineSpacing();
    }
    // The height is rounded up so the text is never clipped by a fraction of a pixel.
    return QSizeF(width, std::ceil(height));
}

double SelectableTextViewRepresentable::heightForWidth(double width) const
{
    // A zero or negative width gives no height at all, not one line per paragraph.
    if (width <= 0)
        return 0;
    return sizeThatFits(width)->height();
}

} // namespace screens
