#pragma once

// The blurred glow that every frame of the word frame's glide draws, rendered once per process
// off the UI thread: an 84-unit square holding a 30-unit rounded square (corner radius 14)
// blurred with sigma 9, its margin of 27 being three sigmas. Its corners of 41 units (27 + 14)
// carry the blurred corners, so stretching its 2-unit centre as a nine-patch gives the blur of
// any word's rectangle. Until it is ready the painters blur their rectangle directly.

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtGui/QImage>

namespace sq {

// The coverage of a rounded rectangle of `size` (logical units) blurred with `sigma`, with a
// margin of 3 × sigma on every side, rendered at `ratio` pixels a unit: opaque white where
// the shape covers, ceil((size + 6 sigma) × ratio) pixels a side, premultiplied, its device
// pixel ratio set.
QImage blurredGlowCoverage(QSizeF size, double radius, double sigma, double ratio);

class WordGlowCache : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int ready READ ready NOTIFY readyChanged)

public:
    static constexpr double kSide = 84;
    static constexpr double kCore = 30;
    static constexpr double kMargin = 27;
    static constexpr double kRadius = 14;
    static constexpr double kSigma = 9;
    // The nine-patch's corner slices; its centre runs from 41 to 43.
    static constexpr double kCornerSlice = 41;
    // The pixel ratio without a window to take it from.
    static constexpr double kRatioWithoutWindow = 3;

    struct Glow
    {
        QImage image; // null until ready
        double ratio = 0;
        bool isNull() const { return image.isNull(); }
    };

    // The one cache, living on the UI thread.
    static WordGlowCache& instance();

    // The stored image and its pixel ratio; safe on any thread (render threads paint with it).
    Glow glow() const;
    // Starts rendering the image unless it exists or is being rendered; returns at once. Safe
    // on any thread: the work is started from the UI thread. A failed render is forgotten, so
    // the next call tries again.
    void prepare();
    // Counts the images stored; painters that use the glow repaint when it moves.
    int ready() const;
    // A render is under way.
    bool preparing() const;

    // The glow image at a pixel ratio: the rounded core from (27, 27) to (57, 57) blurred,
    // ceil(84 × ratio) pixels a side.
    static QImage render(double ratio);

    // Tests: forget the image (a render under way is dropped); make the next renders fail;
    // hold every render back (the test screen's view of the direct blur).
    void resetForTesting();
    void failRendersForTesting(int count);
    void holdForTesting(bool held);

signals:
    void readyChanged();

private:
    WordGlowCache() = default;
    void start();

    mutable QMutex m_lock;
    Glow m_glow;
    bool m_preparing = false;
    int m_ready = 0;
    int m_generation = 0;
    int m_failures = 0;
    bool m_held = false;
};

} // namespace sq
