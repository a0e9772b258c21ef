#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The observable face of the eastern-numerals switch (see numerals.h), so that views that
// format numbers are re-evaluated when it flips. One instance for the process, on the UI thread.
class NumeralsSwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool useEastern READ useEastern NOTIFY useEasternChanged)

public:
    static NumeralsSwitch* instance();
    static NumeralsSwitch* create(QQmlEngine*, QJSEngine*);

    bool useEastern() const;

    // Pure formatting with the digit set given; the QML `Numerals` helper passes `useEastern`
    // so that its bindings depend on the switch.
    Q_INVOKABLE QString format(const QString& text, bool eastern) const;
    // The count phrase of a noun named as in ArabicNoun::byName; empty for an unknown name.
    Q_INVOKABLE QString count(const QString& noun, int n, bool eastern) const;
    Q_INVOKABLE QString toWestern(const QString& text) const;

signals:
    void useEasternChanged();

private:
    NumeralsSwitch() = default;
    friend void setNumeralsUseEastern(bool);
};

} // namespace sq
