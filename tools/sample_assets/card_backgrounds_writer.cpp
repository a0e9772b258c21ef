// The ayah cards' 43 backgrounds: no photographs are at hand, so each is a picture of our own,
// 720 × 1280 WebP, drawn from its id (gradients, shapes and grain from a generator seeded by
// the id) in the hues of its theme, then brightened or darkened until its measured luminance
// is within 0.01 of the catalogue's, so the card's choice of ink holds on it. They are written
// under "packages/mushaf_share/assets/backgrounds/<id>.webp" and credited as samples.

#include "packages/mushaf_share/card_image.h"
#include "packages/mushaf_share/share_backgrounds.h"
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/parallel_work.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>

namespace sq::sample_assets {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kWebpQuality = 82;

enum class Motif { city, dunes, forest, arches, minarets, dome, mountains, stars, texture, sea, clouds };

// The sky runs from top to bottom colour, and the motif is drawn in the shape colour or in mixes
// of it with one of the other two.
struct Look
{
    const char16_t* theme;
    Motif motif;
    QRgb top;
    QRgb bottom;
    QRgb shape;
};

// By theme, in the catalogue's order of themes.
constexpr std::array<Look, 14> kLooks{{
    {u"طرابلس ليلًا", Motif::city, 0xFF0B1636, 0xFF2A1E46, 0xFF05070F},
    {u"صحراء", Motif::dunes, 0xFFF2D3A0, 0xFFC98A4B, 0xFFE0A765},
    {u"كثبان مرزق", Motif::dunes, 0xFFE27A3F, 0xFF5A2A1C, 0xFF3A1A12},
    {u"غابة", Motif::forest, 0xFF8DB872, 0xFF1E3B1F, 0xFF132814},
    {u"عمارة", Motif::arches, 0xFFD9B99B, 0xFF7A4E35, 0xFF4A2E22},
    {u"مآذن", Motif::minarets, 0xFF9CC3E0, 0xFFE8D9C0, 0xFF5E4E42},
    {u"جامع طرابلس", Motif::dome, 0xFF7FB0D8, 0xFFEADFCB, 0xFF6A5A4C},
    {u"مسجد بالواحات", Motif::dome, 0xFFF0C987, 0xFF7A9B5A, 0xFF4E5E36},
    {u"مسجد ليلًا", Motif::dome, 0xFF0F1E3D, 0xFF1D2D4A, 0xFF070B14},
    {u"جبال", Motif::mountains, 0xFFC7D3DD, 0xFF5B6B7A, 0xFF39434E},
    {u"ليل", Motif::stars, 0xFF0A1230, 0xFF2B3D6B, 0xFFFFFFFF},
    {u"ملمس", Motif::texture, 0xFFB8A99A, 0xFF8A7B6C, 0xFF6E6052},
    {u"بحر", Motif::sea, 0xFFF2B58C, 0xFF1F4D6E, 0xFF143852},
    {u"غروب", Motif::clouds, 0xFFF08A5D, 0xFF6B2E5A, 0xFFFFC9A0},
}};

// The theme must match a table entry exactly; a new theme in the catalogue stops the build here
// until it gets a look.
const Look& lookOf(const QString& theme)
{
    for (const Look& look : kLooks) {
        if (theme == QString::fromUtf16(look.theme))
            return look;
    }
    throw std::runtime_error("card backgrounds: a theme without a look");
}

// FNV-1a of the id's bytes: the same seed on every machine and run.
std::uint32_t seedOf(const QString& id)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : id.toUtf8()) {
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    return hash;
}

// Each call takes one number from the engine, so adding, removing or moving a draw changes
// everything drawn after it in that picture, including the grain.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}
    // Uniform in [low, high): drawn from the engine's raw numbers, which are the same on every
    // standard library (the distributions are not).
    double between(double low, double high) { return low + (high - low) * (m_engine() / 4294967296.0); }

private:
    std::mt19937 m_engine;
};

// Linear in each channel: t = 0 gives a, t = 1 gives b. The result is opaque, so callers that want
// transparency set the alpha afterwards.
QColor mix(QRgb a, QRgb b, double t)
{
    const QColor x = QColor::fromRgb(a);
    const QColor y = QColor::fromRgb(b);
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t), float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t));
}

// Covers the whole picture, so it has to be painted before the motif.
void paintSky(QPainter& p, const Look& look, Dice& dice)
{
    QLinearGradient sky(dice.between(0, kWidth), 0, dice.between(0, kWidth), kHeight);
    sky.setColorAt(0, QColor::fromRgb(look.top));
    sky.setColorAt(dice.between(0.4, 0.6), mix(look.top, look.bottom, 0.5));
    sky.setColorAt(1, QColor::fromRgb(look.bottom));
    p.fillRect(QRect(0, 0, kWidth, kHeight), sky);
    // Soft light somewhere in the upper half.
    const QPointF glow(dice.between(0.1, 0.9) * kWidth, dice.between(0.05, 0.5) * kHeight);
    QRadialGradient light(glow, dice.between(250, 600));
    light.setColorAt(0, QColor(255, 250, 235, 90));
    light.setColorAt(1, QColor(255, 250, 235, 0));
    p.fillRect(QRect(0, 0, kWidth, kHeight), light);
}

// A closed shape from the wave down to the picture's bottom edge, so that a band painted later
// hides the lower part of those behind it. `waves` is the number of full periods across the width.
QPainterPath wavyBand(Dice& dice, double baseline, double amplitude, double waves)
{
    QPainterPath path;
    const double phase = dice.between(0, 6.283);
    path.moveTo(0, kHeight);
    // 720 is a multiple of 8, so the last point falls exactly on the right edge.
    for (int x = 0; x <= kWidth; x += 8)
        path.lineTo(x, baseline + amplitude * std::sin(phase + waves * 6.283 * x / kWidth));
    path.lineTo(kWidth, kHeight);
    path.closeSubpath();
    return path;
}

QPainterPath ridge(Dice& dice, double baseline, double height)
{
    QPainterPath path;
    path.moveTo(0, kHeight);
    double y = baseline - dice.between(0, height);
    for (int x = 0; x <= kWidth; x += 24) {
        // A random walk: each step moves by at most a third of the height, and the clamp keeps the
        // ridge between baseline - height and baseline.
        y = std::clamp(y + dice.between(-height / 3, height / 3), baseline - height, baseline);
        path.lineTo(x, y);
    }
    path.lineTo(kWidth, kHeight);
    path.closeSubpath();
    return path;
}

// A mosque's outline: a dome on a hall, and a minaret beside it.
QPainterPath mosque(Dice& dice, double ground)
{
    QPainterPath path;
    // The parts overlap. The winding rule keeps the overlaps filled, where the default odd-even
    // rule would cut holes in them.
    path.setFillRule(Qt::WindingFill);
    const double centre = dice.between(0.3, 0.7) * kWidth;
    const double hall = dice.between(220, 340);
    const double hallHeight = dice.between(120, 180);
    // The hall and the minaret reach 2 pixels below the ground line, so no gap shows where they
    // meet the ground strip.
    path.addRect(QRectF(centre - hall / 2, ground - hallHeight, hall, hallHeight + 2));
    const double dome = hall * 0.6;
    // The ellipse is centred on the hall's roof line, so only its upper half rises above the hall
    // as the dome.
    path.addEllipse(QRectF(centre - dome / 2, ground - hallHeight - dome * 0.55, dome, dome * 1.1));
    // The minaret stands 50 pixels outside one of the hall's side walls, on the left or the right
    // with equal chance.
    const double minaret = centre + (dice.between(0, 1) < 0.5 ? -1 : 1) * (hall / 2 + 50);
    path.addRect(QRectF(minaret - 14, ground - hallHeight - 320, 28, hallHeight + 322));
    path.addEllipse(QRectF(minaret - 20, ground - hallHeight - 350, 40, 50));
    return path.simplified();
}

// Expects the painter as drawBackground sets it, with no pen and the shape colour as brush: the
// minarets' drawEllipse relies on both.
void paintMotif(QPainter& p, const Look& look, Dice& dice)
{
    const QColor shape = QColor::fromRgb(look.shape);
    switch (look.motif) {
    case Motif::city: {
        for (int i = 0; i < 26; ++i) {
            const double w = dice.between(30, 90);
            const double h = dice.between(80, 360);
            const double x = dice.between(-20, kWidth);
            p.fillRect(QRectF(x, kHeight - h, w, h), shape);
            // The ranges keep each window inside its building: with w at least 30 and h at least
            // 80 they are never reversed, and a window 4 wide ends at most at w - 4.
            for (int k = 0; k < 6; ++k)
                p.fillRect(QRectF(x + dice.between(4, w - 8), kHeight - dice.between(10, h - 10), 4, 6),
                           QColor(255, 200, 120, 180));
        }
        break;
    }
    case Motif::dunes:
        // From back to front: the baselines go down from 0.55 to 0.85 of the height, and the
        // colour moves from the shape's toward the sky's bottom colour.
        for (int i = 0; i < 4; ++i) {
            QColor band = mix(look.shape, look.bottom, i / 4.0);
            p.fillPath(wavyBand(dice, kHeight * (0.55 + 0.1 * i), dice.between(20, 60), dice.between(0.6, 1.6)), band);
        }
        break;
    case Motif::forest:
        for (int i = 0; i < 9; ++i) {
            QLinearGradient beam(0, 0, kWidth, kHeight);
            beam.setColorAt(0, QColor(255, 250, 210, 70));
            beam.setColorAt(1, QColor(255, 250, 210, 0));
            QPainterPath ray;
            const double x = dice.between(-200, kWidth);
            ray.moveTo(x, 0);
            ray.lineTo(x + 60, 0);
            ray.lineTo(x + 460, kHeight);
            ray.lineTo(x + 340, kHeight);
            p.fillPath(ray, beam);
        }
        // The trunks come after the beams of light, so they stand in front of them.
        for (int i = 0; i < 14; ++i) {
            const double x = dice.between(0, kWidth);
            p.fillRect(QRectF(x, 0, dice.between(10, 46), kHeight), mix(look.shape, look.bottom, dice.between(0, 0.5)));
        }
        break;
    case Motif::arches: {
        const double width = kWidth / 3.0;
        for (int i = 0; i < 3; ++i) {
            QPainterPath arch;
            arch.setFillRule(Qt::WindingFill);
            const QRectF door(i * width + 30, kHeight * 0.35, width - 60, kHeight * 0.65);
            // A door is 180 wide: the rectangle starts 90 below its top, and a circle 180 across
            // fills the space above, giving a round arch.
            arch.addRect(door.adjusted(0, door.width() / 2, 0, 0));
            arch.addEllipse(QRectF(door.left(), door.top(), door.width(), door.width()));
            p.fillPath(arch.simplified(), mix(look.shape, look.top, dice.between(0, 0.3)));
        }
        break;
    }
    case Motif::minarets:
        for (int i = 0; i < 3; ++i) {
            const double x = dice.between(0.15, 0.85) * kWidth;
            const double h = dice.between(500, 900);
            p.fillRect(QRectF(x - 16, kHeight - h, 32, h), shape);
            p.drawEllipse(QRectF(x - 24, kHeight - h - 40, 48, 60));
        }
        // Painted last, so the ridge covers the minarets' feet.
        p.fillPath(ridge(dice, kHeight - 60, 80), shape);
        break;
    case Motif::dome:
        p.fillPath(mosque(dice, kHeight - 140), shape);
        p.fillRect(QRectF(0, kHeight - 142, kWidth, 142), shape);
        // Stars only under a dark sky. Of the three looks with a dome, only the one whose top is
        // 0xFF0F1E3D is below 0.3, at about 0.15.
        if (QColor::fromRgb(look.top).lightnessF() < 0.3) {
            for (int i = 0; i < 160; ++i)
                p.fillRect(QRectF(dice.between(0, kWidth), dice.between(0, kHeight * 0.6), 2, 2), QColor(255, 255, 255, 200));
        }
        break;
    // The ridges come forward in four steps: each starts lower, is less high and is nearer the
    // pure shape colour, which the front one reaches at t = 1.
    case Motif::mountains:
        for (int i = 0; i < 4; ++i)
            p.fillPath(ridge(dice, kHeight * (0.5 + 0.13 * i), 260 - 40 * i), mix(look.top, look.shape, (i + 1) / 4.0));
        break;
    case Motif::stars:
        for (int i = 0; i < 420; ++i) {
            const double size = dice.between(1, 3.2);
            p.fillRect(QRectF(dice.between(0, kWidth), dice.between(0, kHeight), size, size),
                       QColor(255, 255, 255, int(dice.between(80, 255))));
        }
        break;
    case Motif::texture:
        for (int i = 0; i < 60; ++i) {
            QRadialGradient blot(QPointF(dice.between(0, kWidth), dice.between(0, kHeight)), dice.between(40, 220));
            QColor tint = mix(look.shape, look.top, dice.between(0, 1));
            tint.setAlpha(60);
            blot.setColorAt(0, tint);
            // The edge keeps the tint and only loses its alpha, so a blot fades out without
            // shifting toward another colour.
            tint.setAlpha(0);
            blot.setColorAt(1, tint);
            p.fillRect(QRect(0, 0, kWidth, kHeight), blot);
        }
        break;
    case Motif::sea:
        for (int i = 0; i < 5; ++i)
            p.fillPath(wavyBand(dice, kHeight * (0.55 + 0.08 * i), dice.between(4, 14), dice.between(3, 6)),
                       mix(look.bottom, look.shape, i / 5.0));
        break;
    case Motif::clouds:
        for (int i = 0; i < 24; ++i) {
            QColor cloud = QColor::fromRgb(look.shape);
            cloud.setAlpha(int(dice.between(30, 90)));
            p.setBrush(cloud);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(dice.between(-60, kWidth + 60), dice.between(0, kHeight * 0.7)), dice.between(80, 220),
                          dice.between(20, 60));
        }
        break;
    }
}

// Fine grain over the whole picture, as a photograph has.
void addGrain(QImage& image, Dice& dice)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The conversion cuts toward zero, so in practice n runs from -5 to 5, with 0 twice as
            // likely as the others. One n for all three channels changes the brightness and leaves
            // the hue nearly alone.
            const int n = int(dice.between(-6, 6));
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
        }
    }
}

// The sky, the motif and the grain share one Dice, so their order is part of the picture.
QImage drawBackground(const ShareBackground& entry)
{
    const Look& look = lookOf(entry.theme);
    Dice dice(seedOf(entry.id));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        // The block ends the painter before addGrain writes to the pixels directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(look.shape));
        paintSky(p, look, dice);
        paintMotif(p, look, dice);
    }
    addGrain(image, dice);
    return image;
}

// Every channel through v^gamma; a gamma below 1 brightens.
QImage toned(const QImage& image, double gamma)
{
    // The power is worked out once for each of the 256 values rather than for each pixel. With
    // gamma 2, 128 becomes 64; with gamma 0.5 it becomes 181. 0 and 255 stay as they are at any
    // gamma.
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(std::lround(255 * std::pow(v / 255.0, gamma)));
    // A deep copy, because the drawn picture is toned again from the start for each gamma tried.
    QImage out = image.copy();
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qRgb(table[qRed(row[x])], table[qGreen(row[x])], table[qBlue(row[x])]);
    }
    return out;
}

QByteArray webp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "WEBP", kWebpQuality))
        throw std::runtime_error("card backgrounds: Qt cannot write WebP (qt6-image-formats-plugins)");
    return bytes;
}

// The gamma whose picture measures `target`: the luminance falls as the gamma grows.
double gammaFor(const QImage& image, double target)
{
    // The search halves the range of the logarithm, which treats brightening and darkening alike:
    // 0.04 is 1 / 25, so the first gamma tried is about 1.
    double low = std::log(0.04);
    double high = std::log(25.0);
    // 22 halvings narrow the range of about 6.44 to some 0.0000015. A target that no gamma in the
    // range reaches raises no error here; the result just ends up at one of the limits.
    for (int round = 0; round < 22; ++round) {
        const double middle = (low + high) / 2;
        // Still too bright, so the gamma has to grow.
        if (measureImageLuminanceNow(toned(image, std::exp(middle))) > target)
            low = middle;
        else
            high = middle;
    }
    return std::exp((low + high) / 2);
}

} // namespace

QByteArray writeCardBackgroundBytes(const ShareBackground& entry)
{
    // Drawn once: the attempts differ only in their toning.
    const QImage drawn = drawBackground(entry);
    // The encoding shifts the measure a little: aim again by what it shifted.
    double aim = entry.luminance;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QByteArray bytes = webp(toned(drawn, gammaFor(drawn, aim)));
        // The measure is taken from the decoded WebP, so it includes what the compression changed.
        const double measured = measureImageLuminanceNow(decodeImageBytesNow(bytes));
        // Compared with the catalogue's value, not with the shifted aim.
        if (std::abs(measured - entry.luminance) <= 0.006)
            return bytes;
        // If the catalogue asks for 0.40 and the file measures 0.42, the next aim is 0.38. The
        // corrections add up over the attempts, and the clamp keeps the aim a valid luminance.
        aim = std::clamp(aim + (entry.luminance - measured), 0.0, 1.0);
    }
    // After four misses the build fails rather than writing a picture on which the card's ink
    // might not hold.
    throw std::runtime_error(("card backgrounds: " + entry.id + " misses its luminance").toStdString());
}

void writeCardBackgrounds(AssetBuild&, const OutputFolder& out)
{
    // Each call makes its own generator, image and painter, and its result depends on its entry
    // alone, so the order in which entries are taken does not matter. They share only `out`.
    forEachInParallel(shareBackgrounds(), [&out](const ShareBackground& entry) {
        out.write(entry.assetPath, writeCardBackgroundBytes(entry));
    });
}

} // namespace sq::sample_assets
