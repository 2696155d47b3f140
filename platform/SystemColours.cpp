/*
 * Measures colour contrast and adjusts colours until they can be read. readableOn relies on
 * contrastRatio, which compares the luminances of two colours, and blends in small steps;
 * paintedBehind finds the background a label really gets by rendering it.
 */
#include "SystemColours.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace glyphwise::SystemColours {

namespace {

// Undoes the sRGB gamma for a channel from 0 to 1, as luminance adds up only in linear light.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

QColor blend(const QColor& from, const QColor& to, int step, int steps)
{
    // Whole-number steps: from 100 to 255, step 51 of 255 gives 131.
    const auto mix = [step, steps](int a, int b) { return a + (b - a) * step / steps; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace

QColor scrollBar()
{
    // Qt has no palette role of its own for scroll bars; the styles paint
    // the track in a shade between Button and Mid, which Midlight is.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Midlight);
}

// The order of the arguments does not matter; black and white give 1.05 / 0.05 = 21.
double contrastRatio(const QColor& first, const QColor& second)
{
    const double one = relativeLuminance(first);
    const double other = relativeLuminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background)
{
    if (contrastRatio(wanted, background) >= readableContrast) {
        return wanted;
    }
    // Toward whichever of white and black stands further from the background.
    const QColor target =
        contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background)
            ? QColor(Qt::white)
            : QColor(Qt::black);
    constexpr int steps = 255;
    // Starts next to the wanted colour, so the first candidate that passes changes it least.
    for (int step = 1; step < steps; ++step) {
        const QColor candidate = blend(wanted.toRgb(), target, step, steps);
        if (contrastRatio(candidate, background) >= readableContrast) {
            return candidate;
        }
    }
    return target;
}

QColor paintedBehind(QLabel* label)
{
    label->ensurePolished();
    const QString text = label->text();
    // The text is taken out while rendering, so the centre pixel shows background and not a glyph.
    label->clear();
    QImage painted(label->size(), QImage::Format_RGB32);
    painted.fill(Qt::transparent);
    label->render(&painted);
    label->setText(text);
    return painted.pixelColor(painted.rect().center());
}

} // namespace glyphwise::SystemColours
