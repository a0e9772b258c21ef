#pragma once

// The card studio's state: the options being styled (the saved ones or the defaults, always in
// the shape the passage suggests), the shape and header chips, the background strip and the
// picture picker, the two sliders, and the running export. It is the preview's source. The
// share callback makes and shares the card; the studio saves the options first, whatever
// comes of it, and runs one export at a time. Nothing is saved unless an export is asked for.
// UI thread only.

#include "features/quran/share/card_background_cache.h"
#include "features/quran/share/card_background_tiles.h"
#include "features/quran/share/mushaf_card_preview.h"
#include "features/quran/share/share_theme.h"

#include <QtCore/QFuture>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

class CardPicturePicker;

// Side by side when the wider label + 48 fits in half the bar less 8, else stacked (image first).
bool studioExportBarSideBySide(double barWidth, double imageLabelWidth, double pdfLabelWidth);

class MushafCardStudioState : public MushafCardSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by showAyahImageStudio")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(sq::ShareStudioTheme theme READ theme CONSTANT)
    Q_PROPERTY(QColor paperColour READ paperColour CONSTANT)
    Q_PROPERTY(QColor inkColour READ inkColour CONSTANT)
    Q_PROPERTY(QStringList shapeLabels READ shapeLabels CONSTANT)
    Q_PROPERTY(int shapeIndex READ shapeIndex NOTIFY cardChanged)
    Q_PROPERTY(bool hasHeader READ hasHeader CONSTANT)
    Q_PROPERTY(bool headerShown READ headerShown NOTIFY cardChanged)
    Q_PROPERTY(double textScale READ textScale NOTIFY cardChanged)
    Q_PROPERTY(double dim READ dim NOTIFY cardChanged)
    Q_PROPERTY(bool dimEnabled READ dimEnabled NOTIFY cardChanged)
    // A picture is decoded and drawn (false on the paper, and while one is decoding).
    Q_PROPERTY(bool cardBackgroundShown READ cardBackgroundShown NOTIFY cardChanged)
    Q_PROPERTY(sq::CardBackgroundTiles* tiles READ tiles CONSTANT)
    Q_PROPERTY(QString exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(bool picking READ picking NOTIFY pickingChanged)

public:
    using ShareCallback = std::function<QFuture<void>(MushafCardOptions options, bool asPdf,
                                                      std::optional<QRectF> origin)>;
    using FailureCallback = std::function<void(const QString& error)>;
    using Save = std::function<QFuture<void>(MushafCardOptions options)>;

    struct Services
    {
        CardPicturePicker* picker = nullptr;   // the process's when null
        CardBackgroundCache::Decode decode;    // decodeShareBackground when empty
        CardBackgroundCache::Measure measure;  // measureImageLuminance when empty
        Save save;                             // saveMushafCardOptions when empty
        bool thumbnails = true;
    };

    MushafCardStudioState(std::optional<MushafCardOptions> initial, MushafCardSubjectPtr subject, MushafInks inks,
                          ShareStudioTheme theme, ShareCallback share, FailureCallback failure,
                          QQuickItem* context, Services services, QObject* parent = nullptr);
    ~MushafCardStudioState() override;

    MushafCardSubjectPtr cardSubject() const override { return m_subject; }
    MushafCardOptions cardOptions() const override { return m_options; }
    MushafInks cardInks() const override { return m_inks; }
    QImage cardBackground() const override { return m_cache.current(); }

    QString title() const;
    ShareStudioTheme theme() const { return m_theme; }
    QColor paperColour() const { return QColor::fromRgb(m_inks.paper); }
    QColor inkColour() const { return QColor::fromRgb(m_inks.text); }
    QStringList shapeLabels() const;
    int shapeIndex() const { return int(m_options.shape); }
    bool hasHeader() const { return m_subject && m_subject->header.has_value(); }
    bool headerShown() const { return m_options.showHeader; }
    // The sliders' values, clamped into their ranges.
    double textScale() const;
    double dim() const;
    bool dimEnabled() const { return m_options.backgroundId.has_value(); }
    bool cardBackgroundShown() const { return !m_cache.current().isNull(); }
    CardBackgroundTiles* tiles() const { return const_cast<CardBackgroundTiles*>(&m_tiles); }
    // "", "image" or "pdf".
    QString exporting() const;
    bool picking() const { return m_picking; }
    const CardBackgroundCache& cache() const { return m_cache; }

    Q_INVOKABLE void chooseShape(int index);
    Q_INVOKABLE void showHeader(bool shown);
    Q_INVOKABLE void setTextScale(double scale);
    Q_INVOKABLE void setDim(double dim);
    Q_INVOKABLE void chooseTile(int row);
    void chooseBackground(const std::optional<QString>& id);
    Q_INVOKABLE void pickPicture();
    // `origin` is the studio's rectangle in the window, an empty one when not laid out.
    Q_INVOKABLE void share(bool asPdf, const QRectF& origin = {});
    Q_INVOKABLE bool exportBarSideBySide(double barWidth, double imageLabelWidth, double pdfLabelWidth) const
    {
        return studioExportBarSideBySide(barWidth, imageLabelWidth, pdfLabelWidth);
    }
    // The sheet closed: every picture released, later results dropped.
    Q_INVOKABLE void close();
    bool isClosed() const { return m_closed; }

    static constexpr double kScaleMin = 0.4;
    static constexpr double kScaleMax = 1.0;
    static constexpr double kDimMax = 0.85;

signals:
    void exportingChanged();
    void pickingChanged();

private:
    enum class Export { none, image, pdf };

    void setExport(Export running);
    void setPicking(bool picking);
    void pictureLost(const QString& id);
    void pictureChosen(const QString& path);

    MushafCardSubjectPtr m_subject;
    MushafInks m_inks;
    ShareStudioTheme m_theme;
    ShareCallback m_share;
    FailureCallback m_failure;
    QPointer<QQuickItem> m_context;
    Services m_services;
    MushafCardOptions m_options;
    CardBackgroundTiles m_tiles;
    CardBackgroundCache m_cache;
    Export m_export = Export::none;
    bool m_picking = false;
    bool m_closed = false;
};

} // namespace sq
