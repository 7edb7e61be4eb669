#pragma once

#include <QColor>
#include <QPointF>
#include <QVariantList>

#include <vector>

namespace platform {

// A linear gradient in unit coordinates of the shape it fills or strokes: (0, 0) top left, (1, 1) bottom right.
// Its colours are spread evenly from the start point to the end point.
struct LinearGradient {
    std::vector<QColor> colors;
    QPointF startPoint;
    QPointF endPoint;

    bool operator==(const LinearGradient &) const = default;

    // The colours as a list for QML.
    QVariantList colorList() const
    {
        QVariantList list;
        for (const QColor &color : colors)
            list << color;
        return list;
    }
};

} // namespace platform
