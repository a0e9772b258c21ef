#pragma once

// The Gaussian blur of an alpha mask: QPainter has no blurred fill, so the kit's soft shadows
// and the ayah cards' halos paint a shape's alpha, blur it here and draw it tinted.

#include <QtGui/QImage>

namespace sq {

// A Gaussian sigma for a blur radius: r × 0.57735 + 0.5, 0 when r ≤ 0.
double blurSigma(double blurRadius);

// Separable Gaussian blur of an 8-bit alpha image (Format_Alpha8), in place; the kernel
// reaches 3 sigma each way and the image's edges are transparent beyond.
void blurAlpha(QImage& image, double sigma);

} // namespace sq
