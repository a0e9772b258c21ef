#pragma once

// The state of an article screen (QML MawsuahArticleState): the topic of a catalogue
// collection, loaded once when the state is complete; the bar's lines; the blocks and the
// block the text opens at (level-1 heading `headingIndex`, re-anchored by the contents
// sheet); the attribution from the collection's index; the footnote and citation sheets'
// contents; the going to a cited ayah; the reading-text size shared with every study reader.
// In QML: MawsuahArticleState { topic: 2; collection: "assets/data/library/mawsuah" }.

#include "core/settings/reader_display_settings.h"
#include "features/mawsuah/mawsuah_article_load.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class MawsuahArticleState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The inputs, read when the state is complete. `collection` is a catalogue folder (empty:
    // the encyclopedia); a title or section left empty counts as none.
    Q_PROPERTY(int topic READ topic WRITE setTopic NOTIFY inputsChanged)
    Q_PROPERTY(QString collection READ collection WRITE setCollection NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY inputsChanged)
    Q_PROPERTY(int headingIndex READ headingIndex WRITE setHeadingIndex NOTIFY inputsChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    // The article is there (after loading).
    Q_PROPERTY(bool available READ available NOTIFY loadedChanged)
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY loadedChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY inputsChanged)
    Q_PROPERTY(bool hafsScript READ hafsScript NOTIFY inputsChanged)
    // The blocks as values for MawsuahBlockView.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY loadedChanged)
    // The block at the top of the text, clamped to the blocks; a new generation each time the
    // contents anchor the text again (the view makes its list anew).
    Q_PROPERTY(int anchorBlock READ anchorBlock NOTIFY anchorChanged)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    // The index's attribution; without an index the text ends in empty space.
    Q_PROPERTY(bool hasIndex READ hasIndex NOTIFY loadedChanged)
    Q_PROPERTY(QString indexTitle READ indexTitle NOTIFY loadedChanged)
    Q_PROPERTY(QString indexPublisher READ indexPublisher NOTIFY loadedChanged)
    Q_PROPERTY(QString indexLicense READ indexLicense NOTIFY loadedChanged)
    // [{number, title}] per level-1 heading.
    Q_PROPERTY(QVariantList contents READ contents NOTIFY loadedChanged)

    // The renderer's sizes: font scale × 19 and line-height scale × 2.
    Q_PROPERTY(double fontSize READ fontSize NOTIFY settingsChanged)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY settingsChanged)
    Q_PROPERTY(bool justify READ justify NOTIFY settingsChanged)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY settingsChanged)
    // "١٠٠٪": the scale in percent, in the app's digits.
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY settingsChanged)
    Q_PROPERTY(bool canGrow READ canGrow NOTIFY settingsChanged)
    Q_PROPERTY(bool canShrink READ canShrink NOTIFY settingsChanged)

public:
    struct Ports
    {
        MawsuahArticleLoad::Ports load;
        // The reader controller's answer whether it found the ayah; none without a controller.
        std::function<std::optional<QFuture<bool>>(int surah, int ayah)> navigate;
        // Back to the mushaf under the screens above it.
        std::function<void()> showMushaf;
        // Stores the settings (which publishes the scale to every study reader).
        std::function<void(const ReaderDisplaySettings&)> save;

        static Ports registered();
    };

    static constexpr double kBaseFontSize = 19;
    static constexpr double kBaseLineHeight = 2;

    explicit MawsuahArticleState(QObject* parent = nullptr);
    ~MawsuahArticleState() override;

    // Before the state is complete; else the registered ports.
    void setPorts(Ports ports);

    int topic() const { return m_topic; }
    void setTopic(int topic);
    QString collection() const { return m_dir; }
    void setCollection(const QString& dir);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString section() const { return m_section; }
    void setSection(const QString& section);
    int headingIndex() const { return m_headingIndex; }
    void setHeadingIndex(int index);

    bool loading() const { return m_loading; }
    bool available() const { return m_article != nullptr; }
    QString shownTitle() const;
    QColor accent() const;
    bool hafsScript() const;
    QVariantList blocks() const;
    int anchorBlock() const;
    int generation() const { return m_generation; }
    bool hasIndex() const { return m_index != nullptr; }
    QString indexTitle() const;
    QString indexPublisher() const;
    QString indexLicense() const;
    QVariantList contents() const;

    double fontSize() const { return m_settings.fontScale() * kBaseFontSize; }
    double lineHeight() const { return m_settings.lineHeightScale() * kBaseLineHeight; }
    bool justify() const { return m_settings.justifyText(); }
    double fontScale() const { return m_settings.fontScale(); }
    QString scaleText() const;
    bool canGrow() const { return m_settings.canGrow(); }
    bool canShrink() const { return m_settings.canShrink(); }
    const ReaderDisplaySettings& settings() const { return m_settings; }

    // The footnote sheet of marker n: {heading, runs}; empty when the article has no such note.
    Q_INVOKABLE QVariantMap footnote(int number) const;
    // The citation sheet of a tapped citation ({surah, ayah, label}, Hafs numbering):
    // {label, surah, ayah (the edition's, 0 when none), found}.
    Q_INVOKABLE QVariantMap citation(const QVariantMap& tapped) const;
    // Asks the reader controller to show the ayah; once it is found, back to the mushaf, else
    // the toast. Nothing without a controller or once the state is gone.
    Q_INVOKABLE void goToAyah(int surah, int ayah);
    // The text anchored again at level-1 heading i (the first block for 0 and out of range).
    Q_INVOKABLE void jumpToHeading(int headingIndex);
    // The scale `steps` ladder steps away, shown at once and stored.
    Q_INVOKABLE void stepScale(int steps);
    Q_INVOKABLE void setJustify(bool justify);

    void load();
    void classBegin() override {}
    void componentComplete() override { load(); }

signals:
    void inputsChanged();
    void loadedChanged();
    void anchorChanged();
    void generationChanged();
    void settingsChanged();
    void toastRequested(const QString& message);

private:
    const MawsuahCollection* collectionObject() const;
    void finishLoad(const MawsuahArticleLoaded& loaded);
    void applySettings(const ReaderDisplaySettings& settings, bool store);
    void followTextScale();

    Ports m_ports;
    bool m_portsSet = false;
    bool m_asked = false;
    int m_topic = 0;
    QString m_dir;
    QString m_title;
    QString m_section;
    int m_headingIndex = 0;

    bool m_loading = true;
    std::shared_ptr<const MawsuahArticle> m_article;
    std::shared_ptr<const MawsuahIndex> m_index;
    ReaderDisplaySettings m_settings;
    int m_anchor = 0;
    int m_generation = 0;
    MawsuahArticleLoad* m_load = nullptr;
};

} // namespace sq
