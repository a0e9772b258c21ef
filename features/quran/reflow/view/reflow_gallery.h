#pragma once

// The reflow test screen (SQ_GALLERY=reflow): a surah's rows laid out at a zoom and replayed
// from their recorded pictures, from the first row of a page on. Stages: "plain"; "boxes"
// outlines every unit's box and each text row's baseline; "inplace" paints one page's units at
// their printed places beside the page's own picture. Test mode only.

#include "features/quran/reflow/reflow_source.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QObject>
#include <QtGui/QPicture>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class ReflowGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The geometry and word repositories over the sample assets, where missing.
    Q_INVOKABLE static void ensureServices();
    Q_INVOKABLE static void useDark(bool dark);
    // The variable's value in test mode, else empty.
    Q_INVOKABLE static QString testEnvironment(const QString& name);
};

class ReflowGalleryView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY inputChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY inputChanged)
    Q_PROPERTY(QString stage READ stage WRITE setStage NOTIFY inputChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // The surah shown (the page's last surah when none was given).
    Q_PROPERTY(int shownSurah READ shownSurah NOTIFY readyChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY readyChanged)
    // The first row shown: "ReflowRowKind.header" and so on.
    Q_PROPERTY(QString firstRowKind READ firstRowKind NOTIFY readyChanged)

public:
    explicit ReflowGalleryView(QQuickItem* parent = nullptr);

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int page() const { return m_page; }
    void setPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QString stage() const { return m_stage; }
    void setStage(const QString& stage);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool ready() const { return m_ready; }
    int shownSurah() const { return m_shownSurah; }
    int rowCount() const { return int(m_rows.size()); }
    QString firstRowKind() const;

    void paint(QPainter* painter) override;

signals:
    void inputChanged();
    void readyChanged();

private:
    void reload();
    CoFuture<void> load(int generation);
    MushafInks inks() const;
    void paintRows(QPainter& painter);
    void paintInPlace(QPainter& painter);

    int m_surah = 0;
    int m_page = 0;
    double m_zoom = 1.6;
    QString m_stage = QStringLiteral("plain");
    bool m_dark = false;
    bool m_ready = false;
    int m_shownSurah = 0;
    int m_generation = 0;
    QList<ReflowRow> m_rows;
    QList<QPicture> m_pictures;
    double m_pictureScale = 0;
    int m_firstRow = 0;
    ReflowPageGeomPtr m_geom;
    std::shared_ptr<const MushafSvgDocument> m_document;
    CoLifetime m_life;
};

} // namespace sq
