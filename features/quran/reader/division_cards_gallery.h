#pragma once

// The surah and thumun cards alone over an empty window (SQ_GALLERY=division_cards in test
// mode), opened by a page leaf's cards over the packaged data as a right click on the page
// would open them: SQ_GALLERY_DIVISION "surah:18" (the default) the surah card on the
// surah's first page, "thumn:<n>" the card of thumun n's medallion in the full-page frame,
// "sajda:<n>" the card of the frame's n-th sajda medallion; SQ_GALLERY_PALETTE=dark the dark
// chrome. The cards' actions only log.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

class LeafPageCards;

class DivisionCardsGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The card has been asked for (the sheet opens over the context).
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)

public:
    explicit DivisionCardsGallery(QObject* parent = nullptr);
    ~DivisionCardsGallery() override;

    static void prepare();
    bool opened() const { return m_opened; }

    Q_INVOKABLE void open(QQuickItem* context);

signals:
    void openedChanged();

private:
    void opening();

    QPointer<QQuickItem> m_context;
    int m_page = 0;
    bool m_opened = false;
    std::unique_ptr<LeafPageCards> m_cards;
};

} // namespace sq
