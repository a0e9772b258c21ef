#pragma once

// Antialiased fills of paths straight into premultiplied ARGB32 pixels, by signed-area
// accumulation: every edge adds the area it covers to the cells of its rows, and a running
// sum along each row gives each pixel its winding and so its coverage. Rows are computed in
// the image's own coordinates, so a fill clipped to a band of rows writes exactly the pixels
// an unclipped fill writes there. One rasteriser per thread; it keeps its buffers between
// fills.

#include <QtCore/QtGlobal>
#include <QtGui/QRgb>

#include <vector>

namespace sq::vector_stream {

// Where fills write: the rows [top, bottom) and columns [left, right) of an image whose row 0
// starts at `bits`.
struct RasterTarget
{
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
};

class FillRasteriser
{
public:
    // Largest distance of a curve's chords from the curve, in pixels (as fine as the
    // painter's own fills look).
    static constexpr double kFlatness = 0.1;

    // Starts a path at (x, y) (where a path that does not begin with a move begins);
    // coordinates are the image's pixels.
    void begin(bool evenOdd, double x, double y);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Ends the contour at its start; the next edge starts there too.
    void closeContour();
    // Closes every open contour and fills the path with `colour` (premultiplied) over what
    // the target holds (source over).
    void fill(const RasterTarget& target, QRgb colour);

private:
    struct Line
    {
        double x0, y0, x1, y1;
    };

    void addLine(double x0, double y0, double x1, double y1);
    struct Pass
    {
        int left, right;        // columns
        int rowTop, rowBottom;  // rows
        int width;              // cells of a row
        int maskWords;          // words of a row's mask
    };

    void accumulate(const Line& line, const Pass& pass);
    // The cells of the rows an edge crosses, from (xa, ya) down to (xb, yb) within the columns.
    void rows(double xa, double ya, double xb, double yb, double dir, const Pass& pass);
    void cellsOfRow(float* cells, quint64* mask, double xa, double xb, double d);
    void blendRow(quint32* pixels, float* cells, quint64* mask, int count, QRgb colour);
    void paintSpan(quint32* pixels, int count, quint32 coverage, QRgb colour);

    std::vector<Line> m_lines;
    std::vector<float> m_cells;
    // One bit per 16 cells of a row: whether any edge touched them. The cells of a clear
    // block all share the coverage the row has reached, so they are painted as one span.
    std::vector<quint64> m_masks;
    bool m_evenOdd = false;
    double m_startX = 0, m_startY = 0, m_x = 0, m_y = 0;
    bool m_open = false;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

} // namespace sq::vector_stream
