#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// The system symbols the screens name, drawn with glyphs of the Material Icons font.
class Symbols : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    struct Entry {
        const char *symbolName;
        const char *materialName; // the glyph's ligature name in the icon font
        char16_t codePoint;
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
};

} // namespace platform
