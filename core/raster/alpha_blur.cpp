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

// One pass of the kernel along a run of n samples; samples past either end count as zero.
// The sum runs from the kernel's first tap to its last, whatever the position.
void blurRun(const float* in, float* out, int n, const float* kernel, int radius)
{
    for (int i = 0; i < n; ++i) {
        const int first = std::max(-radius, -i);
        const int last = std::min(radius, n - 1 - i);
        float acc = 0;
        for (int k = first; k <= last; ++k)
            acc += in[i + k] * kernel[k + radius];
        out[i] = acc;
    }
}

uchar toAlpha(float value)
{
    return uchar(std::clamp(std::lround(value), 0L, 255L));
}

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
    std::vector<float> line(std::max(w, h));
    std::vector<float> out(std::max(w, h));
    for (int y = 0; y < h; ++y) {
        uchar* row = bits + y * stride;
        for (int x = 0; x < w; ++x)
            line[x] = row[x];
        blurRun(line.data(), out.data(), w, kernel.data(), radius);
        for (int x = 0; x < w; ++x)
            row[x] = toAlpha(out[x]);
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            line[y] = bits[y * stride + x];
        blurRun(line.data(), out.data(), h, kernel.data(), radius);
        for (int y = 0; y < h; ++y)
            bits[y * stride + x] = toAlpha(out[y]);
    }
}

} // namespace sq
