#pragma once

// The openers of the surah card and the thumun card, and what each sheet's body binds to.
// A card is made from its records, shown in an adaptive sheet over the context, and answers
// once the sheet has closed: a button or a tappable cell closes the sheet with its key, and
// only then does the card run the action. The future of an opener completes when the sheet
// has closed (at once when the context has no window).

#include "features/study/division_cards/division_cards.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickItem;
template <class T>
class QPromise;

namespace sq {

// What both cards share: the answer of the closed sheet and the promise it settles.
class DivisionCardSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its opener")
    Q_PROPERTY(bool reducedMotion READ reducedMotion CONSTANT)

public:
    ~DivisionCardSheet() override;

    bool reducedMotion() const { return m_reducedMotion; }

    // The sheet has closed: with a button's key (and a thumun for "goTo") its action runs,
    // with nothing none does. Answers once; the card then goes.
    Q_INVOKABLE void closed(const QVariant& key, int thumn = 0);
    // A tap on a cell of the track, before its sheet closes.
    Q_INVOKABLE void cellTapped();

    QFuture<void> future() const;

protected:
    DivisionCardSheet();
    virtual void run(const QString& key, int thumn) = 0;

private:
    std::shared_ptr<QPromise<void>> m_closed;
    bool m_reducedMotion = false;
    bool m_answered = false;
};

class SurahCardSheet : public DivisionCardSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its opener")
    Q_PROPERTY(int surah READ surah CONSTANT)
    Q_PROPERTY(QString number READ number CONSTANT)
    Q_PROPERTY(QString nameAr READ nameAr CONSTANT)
    Q_PROPERTY(QString nameEn READ nameEn CONSTANT)
    // [{text, glyph, regular}]
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    // [{key, label, glyph, primary}]
    Q_PROPERTY(QVariantList buttons READ buttons CONSTANT)

public:
    static constexpr double kInitialSize = 0.42;
    static constexpr double kMinSize = 0.32;
    static constexpr double kMaxSize = 0.7;

    SurahCardSheet(SurahCardActions actions, SurahCardData data);

    int surah() const { return m_data.surah.num; }
    QString number() const;
    QString nameAr() const { return m_data.surah.nameAr; }
    QString nameEn() const { return m_data.surah.nameEn; }
    QVariantList chips() const;
    QVariantList buttons() const;
    // "columns", "row" or "column" (SurahCardLayout) for the body's width.
    Q_INVOKABLE QString layoutFor(double width) const;

private:
    void run(const QString& key, int thumn) override;

    SurahCardActions m_actions;
    SurahCardData m_data;
};

class ThumnCardSheet : public DivisionCardSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its opener")
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(QString details READ details CONSTANT)
    // "وفيه سجدة": a thumun with a sajda.
    Q_PROPERTY(bool sajdaPill READ sajdaPill CONSTANT)
    Q_PROPERTY(bool hasTrack READ hasTrack CONSTANT)
    // [{label, state: "current" | "passed" | "upcoming", thumn, tappable, accessibleName}]
    Q_PROPERTY(QVariantList cells READ cells CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    // {heading, opening, place}; empty: no box.
    Q_PROPERTY(QVariantMap openingBox READ openingBox CONSTANT)
    // {key, label, glyph, primary}; empty: no listen button.
    Q_PROPERTY(QVariantMap listen READ listen CONSTANT)
    Q_PROPERTY(QVariantList secondary READ secondary CONSTANT)
    Q_PROPERTY(bool stepRow READ stepRow CONSTANT)
    // 0: none.
    Q_PROPERTY(int previous READ previous CONSTANT)
    Q_PROPERTY(int next READ next CONSTANT)

public:
    static constexpr double kInitialSize = 0.5;
    static constexpr double kMinSize = 0.36;
    static constexpr double kMaxSize = 0.8;

    ThumnCardSheet(ThumnCardActions actions, ThumnCardData data);

    QString label() const { return m_data.mark.title; }
    QString headline() const;
    QString details() const;
    bool sajdaPill() const { return m_data.mark.thumn && m_data.mark.sajda; }
    bool hasTrack() const { return m_data.mark.thumn.has_value(); }
    QVariantList cells() const;
    QString caption() const;
    QVariantMap openingBox() const;
    QVariantMap listen() const;
    QVariantList secondary() const;
    bool stepRow() const;
    int previous() const;
    int next() const;
    Q_INVOKABLE bool twoColumns(double width) const;

private:
    void run(const QString& key, int thumn) override;

    ThumnCardActions m_actions;
    ThumnCardData m_data;
};

class DivisionCardSheets
{
public:
    // The surah card at 0.42 of the window, dragged between 0.32 and 0.7.
    static QFuture<void> showSurahCard(QQuickItem* context, SurahCardActions actions, SurahCardData data);
    // A selection tick, then the thumun card at 0.5, dragged between 0.36 and 0.8.
    static QFuture<void> showThumnCard(QQuickItem* context, ThumnCardActions actions, ThumnCardData data);

private:
    static QFuture<void> show(QQuickItem* context, DivisionCardSheet* card, const char* method);
};

} // namespace sq
