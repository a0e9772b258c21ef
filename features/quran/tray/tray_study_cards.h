#pragma once

// The port through which the tray finds each study tool's card: the URL of the QML component
// that draws the tool's card (by the tool's stored name, "translation", "balagha", …). The
// study room registers the real one in the service registry as TrayStudyCards; a tool it
// answers nothing for keeps the tray's stand-in card.

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace sq {

class TrayStudyCards
{
public:
    virtual ~TrayStudyCards() = default;
    // The card component of the tool; empty while it has none.
    virtual QUrl cardOf(const QString& tool) const = 0;

    // The registered port's answer; empty without one.
    static QUrl registeredCardOf(const QString& tool);
};

} // namespace sq
