#pragma once

#include <QFont>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace screens {

// A read-only, selectable text that wraps by words (and inside a word longer than the line) and is exactly as high
// as its text needs at the width it is offered, so a long text grows the screen instead of scrolling itself.
// Laying a text out takes time that grows with the square of a line's length, so only its first part is shown
// (more than any QR code holds); the owner copies and shares the whole text.
class SelectableTextViewRepresentable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SelectableTextViewRepresentableObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY textChanged)

public:
    // The characters shown at most; a longer text is cut there and ends in an ellipsis.
    static constexpr qsizetype shownLength = 8192;

    struct Value {
        QString text;
        QFont font;
    };

    // The text view's delegate: it allows every change and keeps its own copy of the text (nothing reaches the owner).
    class Coordinator {
    public:
        explicit Coordinator(Value textView)
            : textView(std::move(textView))
        {
        }
        bool shouldChangeText(int, int, const QString &) const { return true; }
        void textViewDidChange(const QString &text) { textView.text = text; }

        Value textView;
    };

    SelectableTextViewRepresentable(QString text, QFont font, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The text as laid out: whole, or its first part and "…".
    QString shownText() const;
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    Coordinator makeCoordinator() const { return Coordinator({m_text, m_font}); }

    // The size the text needs at the proposed width, rounded up to whole points; none without a width.
    std::optional<QSizeF> sizeThatFits(std::optional<double> proposedWidth) const;
    // The same for QML: the height at that width (0 for a width of 0 or less).
    Q_INVOKABLE double heightForWidth(double width) const;

signals:
    void textChanged();
    void fontChanged();

private:
    QString m_text;
    QFont m_font;
};

} // namespace screens
