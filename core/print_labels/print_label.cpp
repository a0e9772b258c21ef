#include "core/print_labels/print_label.h"

#include "core/json/json_value.h"
#include "core/platform/debug_log.h"

#include <QtCore/QCache>
#include <QtCore/QList>

#include <charconv>
#include <memory>

namespace sq {

namespace {

struct ParsedPath
{
    QPainterPath path;
    bool failed = false;
};

} // namespace

struct PrintLabel::Data
{
    QRectF bounds;
    // UTF-8, which for path data (digits, points, spaces and a few capitals) is one byte a
    // character: an edition's labels and catchwords hold some 5 MB of it for the whole run.
    QByteArray pathData;
    // Set on the UI thread only, once the path data was found not to read.
    bool failed = false;
    // The kept outline, while the cache keeps it: found again without looking the text up.
    std::weak_ptr<const ParsedPath> outline;
};

namespace {

// Outlines built lately, by their path data: labels with the same text (the same name handed
// out again, or loaded again) share one parse. Held here alone and within a budget of bytes,
// so the outlines of pages left long ago go (with the copy of their points that filling them
// added) rather than staying with their labels for the whole run. Used on the UI thread, or
// in a window's sync while the UI thread waits, never from two threads at once.
using KeptPath = std::shared_ptr<const ParsedPath>;

QCache<QByteArray, KeptPath>& parsedPaths()
{
    static QCache<QByteArray, KeptPath> cache(PrintLabel::kKeptOutlineBytes);
    return cache;
}

// What an outline weighs while kept: its elements, the copy of their points and types that the
// raster engine hangs on the outline when it first fills it, and the key.
qsizetype outlineBytes(const QByteArray& pathData, const QPainterPath& path)
{
    constexpr qsizetype perElement = sizeof(QPainterPath::Element) + 2 * sizeof(qreal) + sizeof(quint32);
    return qsizetype(sizeof(ParsedPath)) + pathData.size() + qsizetype(path.elementCount()) * perElement;
}

int parseCount = 0;

KeptPath parsedPath(const QByteArray& pathData)
{
    if (const KeptPath* known = parsedPaths().object(pathData))
        return *known;
    ++parseCount;
    auto parsed = std::make_shared<ParsedPath>();
    try {
        parsed->path = PrintLabel::parsePath(QString::fromUtf8(pathData));
    } catch (const PrintLabelFormatError& error) {
        debugLog(u"mushaf print labels: ", error.message());
        parsed->failed = true;
    }
    parsedPaths().insert(pathData, new KeptPath(parsed), outlineBytes(pathData, parsed->path));
    return parsed;
}

} // namespace

PrintLabel::PrintLabel(const QRectF& bounds, const QString& pathData)
    : m_data(std::make_shared<Data>())
{
    m_data->bounds = bounds;
    m_data->pathData = pathData.toUtf8();
    // The conversion reserves three bytes a character.
    m_data->pathData.squeeze();
}

QRectF PrintLabel::bounds() const
{
    return m_data ? m_data->bounds : QRectF();
}

QString PrintLabel::pathData() const
{
    return m_data ? QString::fromUtf8(m_data->pathData) : QString();
}

QPainterPath PrintLabel::path() const
{
    if (!m_data || m_data->failed)
        return {};
    KeptPath parsed = m_data->outline.lock();
    if (!parsed) {
        parsed = parsedPath(m_data->pathData);
        m_data->outline = parsed;
    }
    m_data->failed = parsed->failed;
    return parsed->path;
}

qsizetype PrintLabel::keptOutlineBytes()
{
    return parsedPaths().totalCost();
}

bool PrintLabel::pathFailed() const
{
    return m_data && m_data->failed;
}

int PrintLabel::parsedPathCount()
{
    return parseCount;
}

std::optional<PrintLabel> PrintLabel::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const JsonValue& b = value["b"];
    const JsonArray* box = b.toArray();
    if (!box || box->size() < 4)
        throw JsonFormatError(QStringLiteral("\"b\": expected an array of four numbers"));
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> n = box->at(i).toDouble();
        if (!n)
            throw JsonFormatError(QStringLiteral("\"b\": expected an array of four numbers"));
        v[i] = *n;
    }
    return PrintLabel(QRectF(v[0], v[1], v[2], v[3]), value.requireString("d"));
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void flush(QPainterPath& path, QChar command, QList<double>& numbers)
{
    const qsizetype n = numbers.size();
    if (command == u'M' || command == u'L') {
        for (qsizetype i = 0; i + 1 < n; i += 2) {
            const QPointF p(numbers[i], numbers[i + 1]);
            if (command == u'M' && i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
    } else if (command == u'C') {
        for (qsizetype i = 0; i + 5 < n; i += 6) {
            path.cubicTo(QPointF(numbers[i], numbers[i + 1]), QPointF(numbers[i + 2], numbers[i + 3]),
                         QPointF(numbers[i + 4], numbers[i + 5]));
        }
    }
    numbers.clear();
}

// A run of digits and points after an optional minus, read as a number. A label's path holds
// thousands of them, so they are read as plain ASCII rather than through the locale machinery
// of QString; a run longer than any coordinate falls back to it.
bool readNumber(QStringView run, double& value)
{
    char ascii[64];
    if (run.size() > qsizetype(sizeof ascii)) {
        bool ok = false;
        value = run.toDouble(&ok);
        return ok;
    }
    for (qsizetype i = 0; i < run.size(); ++i)
        ascii[i] = char(run[i].unicode());
    const char* end = ascii + run.size();
    const std::from_chars_result read = std::from_chars(ascii, end, value);
    return read.ec == std::errc() && read.ptr == end;
}

} // namespace

QPainterPath PrintLabel::parsePath(QStringView d)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    QChar command = u'M';
    QList<double> numbers;
    qsizetype i = 0;
    while (i < d.size()) {
        const QChar c = d[i];
        if (c == u'-' || c == u'.' || isDigit(c)) {
            qsizetype end = i + 1;
            while (end < d.size() && (isDigit(d[end]) || d[end] == u'.'))
                ++end;
            const QStringView run = d.sliced(i, end - i);
            double value = 0;
            if (!readNumber(run, value))
                throw PrintLabelFormatError(QStringLiteral("bad number \"%1\" in label path").arg(run));
            numbers.append(value);
            i = end;
            continue;
        }
        if (c == u'M' || c == u'L' || c == u'C' || c == u'Z') {
            flush(path, command, numbers);
            if (c == u'Z')
                path.closeSubpath();
            else
                command = c;
        }
        ++i;
    }
    flush(path, command, numbers);
    return path;
}

} // namespace sq
