#pragma once

// The card shown live: a view that keeps the card's aspect (1080 over the shape's height),
// clips it to corners of 14 and paints the card scaled by its width over 1080. What it shows
// comes from a MushafCardSource (the studio's state, a test screen's card). It repaints only
// when the subject, the background picture, the inks or an option other than the measured
// luminance changed.

#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"
#include "packages/mushaf_share/inks.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class MushafCardSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a card's source is made in C++")

public:
    using QObject::QObject;

    virtual MushafCardSubjectPtr cardSubject() const = 0;
    virtual MushafCardOptions cardOptions() const = 0;
    virtual MushafInks cardInks() const = 0;
    // Null for the paper ground.
    virtual QImage cardBackground() const = 0;

signals:
    void cardChanged();
};

class MushafCardPreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::MushafCardSource* source READ source WRITE setSource NOTIFY sourceChanged)
    // The shape's height over its width, for the view's height.
    Q_PROPERTY(double aspect READ aspect NOTIFY aspectChanged)

public:
    explicit MushafCardPreview(QQuickItem* parent = nullptr);

    MushafCardSource* source() const { return m_source; }
    void setSource(MushafCardSource* source);
    double aspect() const { return m_aspect; }

    void paint(QPainter* painter) override;

    static constexpr double kCornerRadius = 14;

    // What one painting shows; a change of the luminance alone is no change.
    struct Shown
    {
        const MushafCardSubject* subject = nullptr;
        qint64 background = 0;
        MushafInks inks;
        MushafCardOptions options;
        bool operator==(const Shown& other) const;
    };
    static Shown shownOf(const MushafCardSource& source);
    // Paintings asked for since the view was made, for tests.
    int repaintsAsked() const { return m_repaintsAsked; }

signals:
    void sourceChanged();
    void aspectChanged();

private:
    void sourceChangedCard();

    QPointer<MushafCardSource> m_source;
    QMetaObject::Connection m_connection;
    double m_aspect = 1;
    std::optional<Shown> m_shown;
    int m_repaintsAsked = 0;
};

} // namespace sq
