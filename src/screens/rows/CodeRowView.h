#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace screens {

// What every row of a code shows, and what RowLabel.qml draws: the optional title, the code's text and the
// link-kind icon of that text (none when "safari" stands in). A row lays out only the start of a long text (a text of
// a mebibyte took seconds a row): `label` is what it shows of `url`.
class CodeRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY titleChanged)
    Q_PROPERTY(QString title READ titleText NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString label READ label NOTIFY urlChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY urlChanged)
    Q_PROPERTY(QImage iconImage READ iconImage NOTIFY urlChanged)

public:
    // The characters of the text a row shows at most, more than two lines of the widest column hold; a longer text is
    // cut there and ends in an ellipsis.
    static constexpr qsizetype labelLength = 500;

    CodeRowView(std::optional<QString> title, QString url, QObject *parent = nullptr);

    // What the owner passes anew when its record changes.
    void setTitle(const std::optional<QString> &title);
    void setUrl(const QString &url);

    std::optional<QString> title() const { return m_title; }
    bool hasTitle() const { return m_title.has_value(); }
    QString titleText() const { return m_title.value_or(QString()); }
    QString url() const { return m_url; }
    QString label() const { return m_label; }
    bool hasIcon() const { return !m_iconImage.isNull(); }
    QImage iconImage() const { return m_iconImage; }

signals:
    void titleChanged();
    void urlChanged();

private:
    std::optional<QString> m_title;
    QString m_url;
    QString m_label;
    QImage m_iconImage;
};

} // namespace screens
