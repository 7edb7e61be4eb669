#pragma once

#include "platform/extension/ExtensionContext.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace extension {

// How shares reach Sendlet on a desktop: each makes the input items of one request, one attachment per item.
namespace ShareRequest {

// "--image FILE", "--url URL", "--text TEXT" (or "--image=FILE" ...), repeatable, in the order given; a plain
// argument is a file (an image, or a text file's text) or, with a scheme other than file:, a link. Any other argument
// that begins with "-", a lone "-" too, is an unknown option, and a missing value is an error. "--help" (or "-h") asks
// for the usage and nothing else; "--" ends the options.
struct Parsed {
    std::vector<std::shared_ptr<platform::NSInputItem>> items;
    QString error; // empty when the command line was understood
    bool help = false;
};
Parsed fromArguments(const QStringList &arguments);
QString usage();

// A drop or a paste: image data, links (a dragged link brings its text too), files, or a text.
std::vector<std::shared_ptr<platform::NSInputItem>> fromMimeData(const QMimeData &data);

// The attachments, each in an item of its own.
std::shared_ptr<platform::NSItemProvider> imageFile(const QString &path);
std::shared_ptr<platform::NSItemProvider> imageData(const QImage &image);
std::shared_ptr<platform::NSItemProvider> link(const QString &text);
std::shared_ptr<platform::NSItemProvider> linkWithText(const QString &link, const QString &text);
std::shared_ptr<platform::NSItemProvider> text(const QString &text);
std::shared_ptr<platform::NSItemProvider> textFile(const QString &path);
std::shared_ptr<platform::NSInputItem> item(std::shared_ptr<platform::NSItemProvider> attachment);

} // namespace ShareRequest

} // namespace extension
