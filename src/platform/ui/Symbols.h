#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// The system symbols the screens name, drawn with glyphs of the Material Icons font.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    struct Entry {
        const char *symbolName;
        const char *materialName; // the glyph's ligature name in the icon font
        char16_t codePoint;
    };
    struct Composition {
        const char *symbolName;
        double rotation; // degrees, of the base glyph
        double scale;    // of the base glyph
        char16_t overlayCodePoint;
        double overlayScale;  // of the symbol's size
        double overlayOffset; // downwards, in the symbol's size
        bool overlayCutout;
    };

    explicit Symbols(QObject *parent = nullptr);

    // Every symbol of the table, in table order.
    static QStringList symbolNames();
    static bool contains(const QString &symbolName);
    // The one-character text that draws the symbol in fontFamily(); empty for a name the table does not hold.
    static QString glyphFor(const QString &symbolName);
    static QString materialNameFor(const QString &symbolName);
    // Loads the icon font on first use and returns its family.
    static QString fontFamily();
    static QString fontPath();

    Q_INVOKABLE QString glyph(const QString &symbolName) const { return glyphFor(symbolName); }
    Q_INVOKABLE bool has(const QString &symbolName) const { return contains(symbolName); }
    // How a symbol is put together from two glyphs; none for one drawn by its glyph alone.
    static const Composition *compositionFor(const QString &symbolName);
    // The same for QML: rotation, scale, overlay (a glyph, empty for none), overlayScale, overlayOffset, cutout.
    Q_INVOKABLE QVariantMap composition(const QString &symbolName) const;
    // The colour of a glyph cut out of a symbol of this colour: what lies behind a dark symbol is light.
    Q_INVOKABLE QColor cutoutColor(const QColor &symbolColor) const;
};

} // namespace platform
