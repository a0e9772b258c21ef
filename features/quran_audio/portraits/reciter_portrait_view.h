#pragma once

// One portrait drawn from the portrait cache: the picture choosePortraitPicture picks (a
// downloaded file, a shipped asset, a permitted network address), decoded in a worker through
// the portrait image provider at the pixel width asked (else the view's own width times the
// screen's ratio), drawn covering (or fitted, for an address without a decode width) with its
// alignment inside rounded corners. It is resolved again whenever its inputs change and the
// portrait cache's revision moves, and the previous picture stays on screen while the next one
// decodes. Without a picture (none, a failed decode, the tafsir art's turn) `hasPicture` is
// false and the view around it shows its fallback. QML: ReciterPortraitView, inside
// ReciterPortraitImage.

#include "features/quran_audio/portraits/reciter_portrait_rules.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class ReciterPortraitView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString voiceId READ voiceId WRITE setVoiceId NOTIFY inputsChanged)
    Q_PROPERTY(QString imageUrl READ imageUrl WRITE setImageUrl NOTIFY inputsChanged)
    // Pixels asked for; 0: the view's own width times the screen's ratio.
    Q_PROPERTY(int decodeWidth READ decodeWidth WRITE setDecodeWidth NOTIFY inputsChanged)
    Q_PROPERTY(QPointF alignment READ alignment WRITE setAlignment NOTIFY inputsChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY inputsChanged)
    // "file", "asset", "network", "tafsir", "fallback".
    Q_PROPERTY(QString kind READ kind NOTIFY pictureChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY pictureChanged)
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY pictureChanged)

public:
    explicit ReciterPortraitView(QQuickItem* parent = nullptr);

    QString voiceId() const { return m_voiceId; }
    void setVoiceId(const QString& id);
    QString imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QString& url);
    int decodeWidth() const { return m_decodeWidth; }
    void setDecodeWidth(int pixels);
    QPointF alignment() const { return m_alignment; }
    void setAlignment(QPointF alignment);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);

    const PortraitChoice& choice() const { return m_choice; }
    QString kind() const { return portraitPictureName(m_choice.picture); }
    QUrl source() const { return m_choice.source; }
    bool hasPicture() const { return !m_image.isNull(); }
    bool loading() const { return m_loading; }
    QSize decodedSize() const { return m_image.size(); }


    void paint(QPainter* painter) override;

signals:
    void inputsChanged();
    void pictureChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void resolve();
    int ownPixels() const;
    void load(const QUrl& source);

    QString m_voiceId;
    QString m_imageUrl;
    int m_decodeWidth = 0;
    QPointF m_alignment{0, -1};
    double m_radius = 0;
    PortraitChoice m_choice;
    QUrl m_loaded;
    QImage m_image;
    bool m_loading = false;
    quint64 m_generation = 0;
};

// The portrait views' helpers for QML: the singleton PortraitRules.
class PortraitRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString initialOf(const QString& name) const { return reciterInitial(name); }
    // A view of that logical size decodes at this many pixels.
    Q_INVOKABLE int pixelsFor(double logicalSize) const;
    // The tafsir art: the short name drawn for a voice ("" for none), and the art's
    // proportions at a side ({side, innerFrame, frameInset, frameRadius, surname, iconSize,
    // surnameGap, surnameSize}); a side of 0 or less is unbounded.
    Q_INVOKABLE QString tafsirSurnameOf(const QString& voiceId) const;
    Q_INVOKABLE QVariantMap tafsirArt(double side, bool hasSurname) const;
};

} // namespace sq
