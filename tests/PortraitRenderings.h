#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QtMath>

namespace glyphwise::testing {

// The portrait's drawings as the files hold them, and what a screen of a given ratio must show.
constexpr int portraitSide = 206;

inline QString renderingFile(int scale)
{
    return scale == 1 ? QStringLiteral(":/assets/professor.gif")
                      : QStringLiteral(":/assets/professor@%1x.gif").arg(scale);
}

inline QImage decoded(const QString& fileName)
{
    QImage image(fileName);
    if (image.isNull()) {
        qFatal("cannot decode %s", qPrintable(fileName));
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

inline int screenSide(qreal ratio)
{
    return qRound(portraitSide * ratio);
}

inline bool isWholeRatio(qreal ratio)
{
    return qFuzzyCompare(ratio, qreal(qRound(ratio)));
}

// The file drawn for a whole ratio, or for a fractional one the finest drawing shrunk to the
// screen's pixels.
inline QImage expectedRendering(qreal ratio)
{
    if (isWholeRatio(ratio)) {
        return decoded(renderingFile(qRound(ratio)));
    }
    const int pixels = screenSide(ratio);
    return decoded(renderingFile(3))
        .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Empty when the pixmap is the drawing for the ratio: exactly the file at a whole ratio; at a
// fractional one grey throughout and within a grey level on average of the shrunk larger drawing.
inline QString renderingMismatch(const QPixmap& pixmap, qreal ratio)
{
    const QImage expected = expectedRendering(ratio);
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != expected.size()) {
        return QStringLiteral("%1 x %2 pixels, not %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    if (isWholeRatio(ratio)) {
        return shown == expected ? QString() : QStringLiteral("not pixel-equal to the drawing");
    }
    qint64 difference = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                return QStringLiteral("a colour that is not grey at %1, %2").arg(x).arg(y);
            }
            difference += qAbs(qGray(p) - qGray(expected.pixel(x, y)));
        }
    }
    return difference < qint64(shown.width()) * shown.height()
               ? QString()
               : QStringLiteral("not the finest drawing, shrunk");
}

// Checks that Image1 shows the drawing for the ratio, at its natural size: as it holds it, and as
// it paints it, pixel for pixel at a whole ratio. Reports through Qt Test; the caller looks at
// QTest::currentTestFailed().
inline void verifyShowsRenderingFor(QLabel* image1, qreal ratio)
{
    QCOMPARE(image1->size(), QSize(portraitSide, portraitSide));
    const QPixmap pixmap = image1->pixmap();
    const int pixels = screenSide(ratio);
    QCOMPARE(pixmap.size(), QSize(pixels, pixels));
    QCOMPARE(pixmap.devicePixelRatio(), qreal(pixels) / portraitSide);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(portraitSide, portraitSide));
    const QString mismatch = renderingMismatch(pixmap, ratio);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QString shown = renderingMismatch(image1->grab(), ratio);
    QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("as painted: %1").arg(shown)));
}

} // namespace glyphwise::testing
