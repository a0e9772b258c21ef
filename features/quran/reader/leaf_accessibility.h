#pragma once

// What a page leaf offers a screen reader: its spoken label ("صفحة N، سورة …") and one action
// per surah card, division card and ayah of the page, in a fixed order, so that the cards and
// the ayah tools are reached without pointing at the printed art. Labels are unique within the
// leaf (a repeated one gets " 2", " 3", … in the app's numerals). The view gives the leaf one
// accessible child per row of `buttons`: a button named by the label whose press runs the
// action of that label in the list read then. The buttons take a change after the frame that
// shows it (with the `afterFrame` port; at once without), all of a frame's changes at once, in
// place; while the page's data loads they keep what they had, so a leaf taken up for another
// page renames its buttons once rather than dropping and making them all again.
// UI thread only.

#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/quran/reader/leaf_accessible_buttons.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class LeafAccessibility : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QStringList actionLabels READ actionLabels NOTIFY changed)
    Q_PROPERTY(sq::LeafAccessibleButtons* buttons READ buttons CONSTANT)

public:
    struct Ports
    {
        std::function<int()> page;
        std::function<bool()> overviewShown;
        std::function<const QList<LibyanAyahRegion>&()> regions;
        // The page's surah name: the leaf's chrome, else the controller's cached chrome.
        std::function<QString()> pageSurahName;
        // The vocalised name of a surah ("" when unknown).
        std::function<QString(int surah)> surahName;
        // The medallions of the page's frame placement, in the placement's order.
        std::function<QList<SdqMedallion>()> medallions;
        std::function<void(int surah, int page)> openSurahCard;
        std::function<void(const SdqMedallion&)> openDivisionCard;
        std::function<void(const LibyanAyahRegion&)> openAyahTools;
        // Runs the work after the frame being made.
        std::function<void(std::function<void()>)> afterFrame;
        // The page's regions and chrome are on their way.
        std::function<bool()> loading;
    };

    struct Action
    {
        QString label;
        std::function<void()> run;
    };

    explicit LeafAccessibility(Ports ports, QObject* parent = nullptr);

    // "بطاقة السجدة" for a medallion without a thumun; else "بطاقة " and the label's last
    // word ("ثمن" without a label), with "ال" put before a word that lacks it.
    static QString medallionActionLabel(const std::optional<QString>& label, bool sajdaOnly);

    QString label() const;
    QList<Action> actions() const;
    QStringList actionLabels() const;
    LeafAccessibleButtons* buttons() const { return m_buttons; }
    // Runs the action at that index of the list read now; false when there is none.
    Q_INVOKABLE bool runAction(int index);
    // Runs the action of that label in the list read now (a button's press); false when none
    // has it.
    Q_INVOKABLE bool runActionNamed(const QString& label);
    // Something the label or the actions read has changed.
    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    void publish();

    Ports m_ports;
    LeafAccessibleButtons* m_buttons;
    bool m_publishPending = false;
};

} // namespace sq
