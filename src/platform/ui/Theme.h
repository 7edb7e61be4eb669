#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// The platform's look in one appearance: text styles at their default sizes (points are logical pixels here), the
// system colours, the foreground styles and the materials. Views read it from their Environment.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QFont largeTitle READ largeTitle NOTIFY changed)
    Q_PROPERTY(QFont title READ title NOTIFY changed)
    Q_PROPERTY(QFont title2 READ title2 NOTIFY changed)
    Q_PROPERTY(QFont title3 READ title3 NOTIFY changed)
    Q_PROPERTY(QFont headline READ headline NOTIFY changed)
    Q_PROPERTY(QFont body READ body NOTIFY changed)
    Q_PROPERTY(QFont callout READ callout NOTIFY changed)
    Q_PROPERTY(QFont subheadline READ subheadline NOTIFY changed)
    Q_PROPERTY(QFont footnote READ footnote NOTIFY changed)
    Q_PROPERTY(QFont caption READ caption NOTIFY changed)
    Q_PROPERTY(QFont caption2 READ caption2 NOTIFY changed)
    Q_PROPERTY(QColor systemYellow READ systemYellow NOTIFY changed)
    Q_PROPERTY(QColor systemRed READ systemRed NOTIFY changed)
    Q_PROPERTY(QColor systemBlue READ systemBlue NOTIFY changed)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor quaternary READ quaternary NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor secondaryBackground READ secondaryBackground NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor dimming READ dimming NOTIFY changed)

public:
    enum class TextStyle { LargeTitle, Title, Title2, Title3, Headline, Body, Callout, Subheadline, Footnote, Caption, Caption2 };
    Q_ENUM(TextStyle)
    enum class Material { UltraThin, Thin, Regular, Thick };
    Q_ENUM(Material)

    explicit Theme(QObject *parent = nullptr);

    bool isDark() const { return m_dark; }
    void setDark(bool dark);
    double dynamicTypeScale() const { return m_scale; }
    void setDynamicTypeScale(double scale);

    static QString fontFamily();
    // The default point size of a text style at the platform's default text size.
    static double defaultPointSize(TextStyle style);

    QFont font(TextStyle style) const;
    // The system font at a fixed size; weight as QFont::Weight. Fixed sizes do not follow the text size.
    Q_INVOKABLE QFont systemFont(double pointSize, int weight = QFont::Normal) const;
    // A base metric grown or shrunk with the preferred text size, relative to the body style.
    Q_INVOKABLE double scaled(double base) const { return base * m_scale; }

    QFont largeTitle() const { return font(TextStyle::LargeTitle); }
    QFont title() const { return font(TextStyle::Title); }
    QFont title2() const { return font(TextStyle::Title2); }
    QFont title3() const { return font(TextStyle::Title3); }
    QFont headline() const { return font(TextStyle::Headline); }
    QFont body() const { return font(TextStyle::Body); }
    QFont callout() const { return font(TextStyle::Callout); }
    QFont subheadline() const { return font(TextStyle::Subheadline); }
    QFont footnote() const { return font(TextStyle::Footnote); }
    QFont caption() const { return font(TextStyle::Caption); }
    QFont caption2() const { return font(TextStyle::Caption2); }

    static QColor systemYellow(bool dark);
    static QColor accentColor(bool dark);
    QColor systemYellow() const { return systemYellow(m_dark); }
    QColor systemRed() const;
    QColor systemBlue() const;
    QColor accentColor() const { return accentColor(m_dark); }
    QColor primary() const;
    QColor secondary() const;
    QColor tertiary() const;
    QColor quaternary() const;
    QColor background() const;
    QColor secondaryBackground() const;
    QColor separator() const;
    // The veil behind a modal sheet or alert.
    QColor dimming() const;

    // A material is a tint over a blur of what lies behind it. QML passes the scheme, so a binding follows it.
    QColor materialTint(platform::Theme::Material material) const { return materialTint(material, m_dark); }
    Q_INVOKABLE static QColor materialTint(platform::Theme::Material material, bool dark);
    Q_INVOKABLE double materialBlur(platform::Theme::Material material) const;

signals:
    void changed();

private:
    bool m_dark = false;
    double m_scale = 1.0;
};

} // namespace platform
