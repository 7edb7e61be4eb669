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
class SelectableTextViewRepresentable : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SelectableTextViewRepresentableObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)

public:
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
