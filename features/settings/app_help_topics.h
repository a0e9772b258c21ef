#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// One topic card of the help screen: a Font Awesome glyph, the title, the body for touch
// devices and, where the desktop is worded otherwise, the desktop body.
struct HelpTopic
{
    int glyph = 0;
    bool regular = false;
    QString title;
    QString body;
    QString desktopBody;
    bool hiddenOnDesktop = false;

    // The body shown on the desktop (its own when it has one) or elsewhere.
    QString bodyFor(bool desktop) const { return desktop && !desktopBody.isEmpty() ? desktopBody : body; }
};

// The thirteen topics in order.
const QList<HelpTopic>& helpTopics();
// The topics shown: on the desktop without those hidden there (eleven remain).
QList<HelpTopic> shownHelpTopics(bool desktop);

// The help screen's content for QML: the topics for this layout ({glyph, regular, title,
// body}) and the tour and contact cards' actions.
class AppHelpState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList topics READ topics CONSTANT)
    Q_PROPERTY(bool desktop READ desktop CONSTANT)

public:
    explicit AppHelpState(QObject* parent = nullptr);

    bool desktop() const { return m_desktop; }
    QVariantList topics() const;

private:
    bool m_desktop;
};

} // namespace sq
