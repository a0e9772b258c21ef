#pragma once

#include "data/quran/thumun_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace sq {

class QuranController;

// The kinds the sidebar browser lists, in the mode picker's order.
enum class SidebarBrowseMode { Surahs, Juz, Hizb, Thumun };

// One entry of the browser's list, as shown.
struct SidebarBrowseRow
{
    QString number;
    QString title;
    QString subtitle; // empty: no second line
    QString trailing; // empty: no trailing note
    bool current = false;
    int surah = 0;     // surahs mode: the surah to open
    ThumunModel thumn; // the other modes: the thumun to open
};

// The sidebar browser's list of one mode, over the reader controller (the registered one
// unless given): its rows, the current entry following the reader, and the jump of a tap.
// QML: SidebarBrowserModel, with `mode` bound to the shell's browse mode.
class SidebarBrowserModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int mode READ modeValue WRITE setModeValue NOTIFY modeChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT)

public:
    enum Role { NumberRole = Qt::UserRole + 1, TitleRole, SubtitleRole, TrailingRole, CurrentRole };
    // What a reveal of the current row does.
    enum RevealAction { RevealNone, RevealCentre, RevealCentreAnimated };
    Q_ENUM(RevealAction)

    explicit SidebarBrowserModel(QObject* parent = nullptr);
    // Over the given controller (tests); null: the registered one.
    explicit SidebarBrowserModel(QuranController* controller, QObject* parent = nullptr);

    // The rows of a mode as the controller holds them now (empty before the data is loaded).
    static QList<SidebarBrowseRow> rowsFor(SidebarBrowseMode mode, const QuranController& controller);
    static QStringList modeLabels();
    // Instant reveals always centre; an animated one leaves a wholly visible row alone and
    // centres a row that is partly hidden. A row not built yet is centred at once: the list
    // reaches it by index, so no estimate is needed.
    Q_INVOKABLE static int revealAction(bool instant, bool built, double rowTop, double rowBottom, double viewTop,
                                        double viewBottom);

    SidebarBrowseMode mode() const { return m_mode; }
    void setMode(SidebarBrowseMode mode);
    int modeValue() const { return int(m_mode); }
    void setModeValue(int mode);
    bool available() const { return !m_controller.isNull(); }
    int count() const { return int(m_rows.size()); }
    int currentIndex() const;
    const QList<SidebarBrowseRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Opens the row's entry; whatever the navigation answers, jumped() follows.
    Q_INVOKABLE void activate(int row);

signals:
    void modeChanged();
    void availableChanged();
    void countChanged();
    void currentIndexChanged();
    // The reader moved within the shown mode: the view reveals the current row, animated.
    void positionMoved();
    void jumped();

private:
    void rebuild();
    void markCurrent();
    void moved(SidebarBrowseMode mode);

    QPointer<QuranController> m_controller;
    SidebarBrowseMode m_mode = SidebarBrowseMode::Surahs;
    QList<SidebarBrowseRow> m_rows;
};

} // namespace sq
