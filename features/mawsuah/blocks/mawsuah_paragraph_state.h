#pragma once

#include "core/theme/mushaf_chrome.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The state of one paragraph of runs (QML MawsuahParagraphState under MawsuahParagraph): builds
// the rich text once complete and again only when the runs (the same list), the size, the line
// height, the chrome, the highlight, the script or the digit set change; the alignment only
// rewraps the built text. A tap answers through the signals from the target table of the
// current build, whoever listens now.
class MawsuahParagraphState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant runs READ runs WRITE setRuns NOTIFY inputsChanged)
    Q_PROPERTY(sq::MushafChrome chrome READ chrome WRITE setChrome NOTIFY inputsChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY inputsChanged)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY inputsChanged)
    Q_PROPERTY(QString highlight READ highlight WRITE setHighlight NOTIFY inputsChanged)
    Q_PROPERTY(bool hafsScript READ hafsScript WRITE setHafsScript NOTIFY inputsChanged)
    Q_PROPERTY(bool easternNumerals READ easternNumerals WRITE setEasternNumerals NOTIFY inputsChanged)
    // "start", "justify" or "center".
    Q_PROPERTY(QString align READ align WRITE setAlign NOTIFY htmlChanged)
    // Footnote taps are answered; without, a marker shows but does nothing.
    Q_PROPERTY(bool footnotes READ footnotes WRITE setFootnotes NOTIFY inputsChanged)
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY htmlChanged)
    Q_PROPERTY(int buildCount READ buildCount NOTIFY htmlChanged)
    Q_PROPERTY(int targetCount READ targetCount NOTIFY htmlChanged)

public:
    explicit MawsuahParagraphState(QObject* parent = nullptr);

    QVariant runs() const { return m_runsValue; }
    void setRuns(const QVariant& runs);
    MushafChrome chrome() const { return m_inputs.chrome; }
    void setChrome(const MushafChrome& chrome);
    double fontSize() const { return m_inputs.fontSize; }
    void setFontSize(double size);
    double lineHeight() const { return m_inputs.lineHeight; }
    void setLineHeight(double height);
    QString highlight() const { return m_inputs.highlight; }
    void setHighlight(const QString& highlight);
    bool hafsScript() const { return m_inputs.hafsScript; }
    void setHafsScript(bool hafs);
    bool easternNumerals() const { return m_inputs.easternNumerals; }
    void setEasternNumerals(bool eastern);
    QString align() const { return m_align; }
    void setAlign(const QString& align);
    bool footnotes() const { return m_footnotes; }
    void setFootnotes(bool on);

    QString html() const { return m_html; }
    QString plainText() const { return m_text.plainText(); }
    int buildCount() const { return m_builds; }
    int targetCount() const { return int(m_text.targets.size()); }
    const MawsuahRichText& richText() const { return m_text; }

    // Whether a link of the text is a tap target (the pointer becomes a hand over it).
    Q_INVOKABLE bool isTarget(const QString& link) const;
    // Answers a tap on a link: citationTapped, footnoteTapped (only with footnotes on), or nothing.
    Q_INVOKABLE void tap(const QString& link);
    // Where target i begins in the plain text, or -1.
    Q_INVOKABLE int targetOffset(int target) const { return m_text.targetOffset(target); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void htmlChanged();
    // {surah, ayah, label}
    void citationTapped(const QVariantMap& citation);
    void footnoteTapped(int number);

private:
    void inputChanged();
    void rebuild();
    void rewrap();

    QVariant m_runsValue;
    MawsuahRuns m_runs;
    MawsuahSpanInputs m_inputs;
    QString m_align = QStringLiteral("start");
    bool m_footnotes = true;
    bool m_complete = false;
    MawsuahRichText m_text;
    QString m_html;
    int m_builds = 0;
};

} // namespace sq
