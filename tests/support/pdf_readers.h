#pragma once

// Real PDF readers for tests of the files the app writes: qpdf's structural check, poppler's
// pdfinfo (page count and sizes) and pdftoppm (a page rendered to PNG). scripts/packages.txt
// installs them; a test that needs them fails when they are missing rather than skipping.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSizeF>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <algorithm>

namespace sq::testing {

inline bool pdfToolsPresent()
{
    for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

#define requirePdfTools()                                                                          \
    do {                                                                                           \
        if (!::sq::testing::pdfToolsPresent())                                                     \
            QFAIL("qpdf, pdfinfo and pdftoppm are needed (scripts/packages.txt installs them)");   \
    } while (false)

inline QString writeTemp(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// qpdf --check's exit code: 0 for a sound file (2 errors, 3 warnings).
inline int qpdfCheck(const QString& file)
{
    int code = -1;
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &code);
    return code;
}

struct PdfInfo
{
    int pages = 0;
    QList<QSizeF> pageSizes; // in points, page by page
};

inline PdfInfo pdfInfo(const QString& file)
{
    PdfInfo info;
    const QString text = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QStringLiteral("9999"), file});
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    static const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                         QRegularExpression::MultilineOption);
    if (const auto m = pages.match(text); m.hasMatch())
        info.pages = m.captured(1).toInt();
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        info.pageSizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return info;
}

// The page rendered by pdftoppm scaled to `size` pixels.
inline QImage renderPdfPage(const QString& file, int page, QSize size)
{
    QTemporaryDir out;
    const QString prefix = out.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-scale-to-x"), QString::number(size.width()),
                                         QStringLiteral("-scale-to-y"), QString::number(size.height()), file, prefix});
    const QImage image = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    // pdftoppm rounds its scaled size up by a pixel now and then; the page size itself is
    // pdfinfo's to check.
    if (qAbs(image.width() - size.width()) <= 1 && qAbs(image.height() - size.height()) <= 1)
        return image.copy(0, 0, size.width(), size.height());
    return image;
}

// The share of pixels on which some channel of `b` is more than `tolerance` off `a` (same size).
inline double shareOfPixelsOff(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::max({qAbs(p.red() - q.red()), qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())}) > tolerance)
                ++off;
        }
    }
    return double(off) / (qint64(a.width()) * a.height());
}

} // namespace sq::testing
