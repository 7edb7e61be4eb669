/*
 * Maps symbol names to glyphs of the icon font. A static table, indexed once into a hash, answers
 * glyph and name lookups. A short list of compositions describes symbols drawn from two glyphs,
 * and fontFamily registers the font file on first use. QML reaches these through the singleton's
 * invokables, C++ through the statics.
 */
#include "Symbols.h"

#include <QFontDatabase>
#include <QHash>

#include <mutex>

namespace platform {
namespace {

// Symbol name -> Material Icons glyph. The application's own image "icon.open" is drawn from the same font.
constexpr Symbols::Entry table[] = {
    {"applewatch", "watch", 0xe334},
    {"arrow.down.doc", "file_download", 0xe2c4},
    {"arrow.down.doc.fill", "sim_card_download", 0xf068},
    {"arrow.up.right", "north_east", 0xf1e1},
    {"bell", "notifications_none", 0xe7f5},
    {"bell.fill", "notifications", 0xe7f4},
    {"bell.slash.fill", "notifications_off", 0xe7f6},
    {"checkmark", "check", 0xe5ca},
    {"chevron.left", "chevron_left", 0xe5cb},
    {"chevron.right", "chevron_right", 0xe5cc},
    {"clock.arrow.circlepath", "history", 0xe889},
    {"doc.on.clipboard", "content_paste", 0xe14f},
    {"doc.on.clipboard.fill", "assignment", 0xe85d},
    {"doc.on.doc", "content_copy", 0xe14d},
    {"document.on.document", "file_copy", 0xe173},
    {"envelope", "mail_outline", 0xe0e1},
    {"exclamationmark.triangle.fill", "warning", 0xe002},
    {"flashlight.off.fill", "flashlight_off", 0xf00a},
    {"flashlight.on.fill", "flashlight_on", 0xf00b},
    {"gear", "settings", 0xe8b8},
    {"hand.point.up.left", "touch_app", 0xe913},
    {"hand.raised.fill", "front_hand", 0xe769},
    {"hand.raised.palm.facing.fill", "back_hand", 0xe764},
    {"heart.fill", "favorite", 0xe87d},
    {"icloud", "cloud_queue", 0xe2c2},
    {"icon.open", "open_in_new", 0xe89e},
    {"lock.fill", "lock", 0xe897},
    {"lock.open.fill", "lock_open", 0xe898},
    {"photo.stack", "photo_library", 0xe413},
    {"plus", "add", 0xe145},
    {"plus.square.dashed", "add_box", 0xe146},
    {"puzzlepiece.extension", "extension", 0xe87b},
    {"qrcode", "qr_code", 0xef6b},
    {"qrcode.viewfinder", "qr_code_scanner", 0xf206},
    {"questionmark.diamond.fill", "square", 0xeb36},
    {"safari", "explore", 0xe87a},
    {"square.and.arrow.down", "save_alt", 0xe171},
    {"square.and.arrow.up", "ios_share", 0xe6b8},
    {"star", "star_border", 0xe83a},
    {"star.fill", "star", 0xe838},
    {"trash", "delete_outline", 0xe92e},
    {"tray.fill", "inbox", 0xe156},
    {"video.slash.fill", "videocam_off", 0xe04c},
    {"viewfinder", "crop_free", 0xe3c2},
    {"wand.and.sparkles", "auto_fix_high", 0xe663},
    {"widget.small.badge.plus", "widgets", 0xe1bd},
    {"xmark", "close", 0xe5cd},
    {"folder", "folder_open", 0xe2c8},
    {"doc", "description", 0xe873},
    {"link", "link", 0xe157},
};

// Symbols the font has no glyph for, drawn from two: the base glyph turned and scaled, and a second glyph over it,
// either filling the base or cut out of it (drawn in the colour of the surroundings).
constexpr Symbols::Composition compositions[] = {
    // A square stood on its corner, with a question mark cut out of it.
    {"questionmark.diamond.fill", 45, 0.78, 0xeb8b, 0.62, 0, true},
    // The open lock's outlined body filled by a square.
    {"lock.open.fill", 0, 1, 0xe047, 1.02, 0.2, false},
};

// A function-local static, which C++ initialises once, on the first call, even with concurrent
// callers.
const QHash<QString, const Symbols::Entry *> &index()
{
    // Values point into the static table, which lives as long as the program. A name listed twice
    // would resolve to the later entry.
    static const QHash<QString, const Symbols::Entry *> byName = [] {
        QHash<QString, const Symbols::Entry *> map;
        for (const auto &entry : table)
            map.insert(QString::fromLatin1(entry.symbolName), &entry);
        return map;
    }();
    return byName;
}

} // namespace

Symbols::Symbols(QObject *parent)
    : QObject(parent)
{
}

// Built fresh on each call from the table rather than the hash, to keep table order.
QStringList Symbols::symbolNames()
{
    QStringList names;
    for (const auto &entry : table)
        names << QString::fromLatin1(entry.symbolName);
    return names;
}

bool Symbols::contains(const QString &symbolName)
{
    return index().contains(symbolName);
}

QString Symbols::glyphFor(const QString &symbolName)
{
    const auto *entry = index().value(symbolName);
    // Each code point is one UTF-16 unit, so the glyph is one character. An unknown name gives an
    // empty text.
    return entry ? QString(QChar(entry->codePoint)) : QString();
}

QString Symbols::materialNameFor(const QString &symbolName)
{
    const auto *entry = index().value(symbolName);
    return entry ? QString::fromLatin1(entry->materialName) : QString();
}

const Symbols::Composition *Symbols::compositionFor(const QString &symbolName)
{
    // A linear scan over the few compositions, comparing as Latin-1 without building a QString for
    // each name.
    for (const auto &composition : compositions) {
        if (symbolName == QLatin1String(composition.symbolName))
            return &composition;
    }
    return nullptr;
}

QVariantMap Symbols::composition(const QString &symbolName) const
{
    const Composition *found = compositionFor(symbolName);
    // A symbol without a composition still gets all six keys, with neutral values. QML bindings
    // can therefore read them unchecked.
    if (!found)
        return {{QStringLiteral("rotation"), 0.0}, {QStringLiteral("scale"), 1.0}, {QStringLiteral("overlay"), QString()},
                {QStringLiteral("overlayScale"), 1.0}, {QStringLiteral("overlayOffset"), 0.0}, {QStringLiteral("cutout"), false}};
    return {{QStringLiteral("rotation"), found->rotation}, {QStringLiteral("scale"), found->scale},
            {QStringLiteral("overlay"), QString(QChar(found->overlayCodePoint))},
            {QStringLiteral("overlayScale"), found->overlayScale}, {QStringLiteral("overlayOffset"), found->overlayOffset},
            {QStringLiteral("cutout"), found->overlayCutout}};
}

QColor Symbols::cutoutColor(const QColor &symbolColor) const
{
    // Lightness runs from 0 to 1: a colour at 0.3 gets white, and one at exactly 0.5 gets black.
    return symbolColor.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

QString Symbols::fontPath()
{
    return QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

QString Symbols::fontFamily()
{
    // call_once registers the font at most once, even with concurrent callers. If loading fails or
    // yields no family, the preset name stays.
    static std::once_flag once;
    static QString family = QStringLiteral("Material Icons");
    std::call_once(once, [] {
        // addApplicationFont gives -1 when the file cannot be loaded.
        const int id = QFontDatabase::addApplicationFont(fontPath());
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty())
            family = families.first();
    });
    return family;
}

} // namespace platform
