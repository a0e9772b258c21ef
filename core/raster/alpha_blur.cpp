#include "core/raster/alpha_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sq {

double blurSigma(double blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0;
}

namespace {

// One pass of the kernel along a run of n samples; samples past either end count as zero,
// and so do those outside [lo, hi], the run's span of non-zero samples (lo > hi: none). The
// sum runs from the kernel's first tap to its last, whatever the position; the zero taps it
// skips add nothing, so the result is the same as over every tap.
void blurRun(const float* in, float* out, int n, const float* kernel, int radius, int lo, int hi)
{
    for (int i = 0; i < n; ++i) {
        const int first = std::max({-radius, -i, lo - i});
        const int last = std::min({radius, n - 1 - i, hi - i});
        float acc = 0;
        for (int k = first; k <= last; ++k)
            acc += in[i + k] * kernel[k + radius];
        out[i] = acc;
    }
}

// Blurs one line of alpha samples (source) into target (which may be the source), through the float buffers; a line
// equal to the one blurred before takes that one's result (kept in last). Blurred shapes are
// mostly runs of equal lines: the rows and columns of a rounded card's flat middle and of the
// empty margin around it.
class LineBlur
{
public:
    LineBlur(int length, const std::vector<float>& kernel, int radius)
        : m_kernel(kernel)
        , m_radius(radius)
        , m_in(length)
        , m_out(length)
        , m_lastIn(length)
        , m_lastOut(length)
    {
    }

    void blur(const uchar* source, uchar* target)
    {
        const int n = int(m_in.size());
        if (m_hasLast && std::equal(source, source + n, m_lastIn.begin())) {
            std::copy_n(m_lastOut.begin(), n, target);
            return;
        }
        std::copy_n(source, n, m_lastIn.begin());
        int lo = n;
        int hi = -1;
        for (int i = 0; i < n; ++i) {
            m_in[i] = source[i];
            if (source[i] != 0) {
                lo = std::min(lo, i);
                hi = i;
            }
        }
        blurRun(m_in.data(), m_out.data(), n, m_kernel.data(), m_radius, lo, hi);
        for (int i = 0; i < n; ++i)
            m_lastOut[i] = toAlpha(m_out[i]);
        std::copy_n(m_lastOut.begin(), n, target);
        m_hasLast = true;
    }

private:
    static uchar toAlpha(float value) { return uchar(std::clamp(std::lround(value), 0L, 255L)); }

    const std::vector<float>& m_kernel;
    int m_radius;
    std::vector<float> m_in;
    std::vector<float> m_out;
    std::vector<uchar> m_lastIn;
    std::vector<uchar> m_lastOut;
    bool m_hasLast = false;
};

} // namespace

void blurAlpha(QImage& image, double sigma)
{
    if (sigma <= 0)
        return;
    const int radius = int(std::ceil(3 * sigma));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / float(2 * sigma * sigma));
        sum += kernel[i + radius];
    }
    for (float& k : kernel)
        k /= sum;

    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return;
    // One detach, then plain row pointers: scanLine() checks for sharing on every call, and
    // the column pass would make w * h of them.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    LineBlur rows(w, kernel, radius);
    for (int y = 0; y < h; ++y) {
        uchar* row = bits + y * stride;
        rows.blur(row, row);
    }
    LineBlur columns(h, kernel, radius);
    std::vector<uchar> column(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            column[y] = bits[y * stride + x];
        columns.blur(column.data(), column.data());
        for (int y = 0; y < h; ++y)
            bits[y * stride + x] = column[y];
    }
}

} // namespace sq
