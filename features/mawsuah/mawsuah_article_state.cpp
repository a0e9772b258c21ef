/*
 * Backs the article screen: it takes the inputs, loads once and then serves the results to QML as
 * properties. Inputs arrive first, load() freezes all but the title, and finishLoad() stores
 * article, index, settings and anchor before it signals. From then on the contents sheet moves the
 * anchor, and size changes pass through the settings shared with the other study readers.
 */
#include "features/mawsuah/mawsuah_article_state.h"

#include "core/prefs/preferences.h"
#include "core/settings/study_text_scale.h"
#include "data/study/study_sample.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/mawsuah_article_contents.h"
#include "features/mawsuah/mawsuah_reader_actions.h"
#include "features/mawsuah/mawsuah_screens.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

MawsuahArticleState::Ports MawsuahArticleState::Ports::registered()
{
    Ports ports;
    ports.load = MawsuahArticleLoad::Ports::registered();
    const MawsuahAyahWay way = MawsuahAyahWay::registered();
    ports.navigate = way.navigate;
    ports.showMushaf = way.showMushaf;
    ports.save = [](const ReaderDisplaySettings& settings) { settings.save(Preferences::instance()); };
    return ports;
}

MawsuahArticleState::MawsuahArticleState(QObject* parent)
    : QObject(parent)
{
    // Keeps this text in step when the shared scale changes elsewhere.
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &MawsuahArticleState::followTextScale);
}

MawsuahArticleState::~MawsuahArticleState() = default;

// The flag, not the content of the ports, marks them as set, so ports left empty on purpose are
// not replaced by the registered ones in load().
void MawsuahArticleState::setPorts(Ports ports)
{
    m_ports = std::move(ports);
    m_portsSet = true;
}

// Ignored once loading was asked for, since the answers belong to the topic requested then.
void MawsuahArticleState::setTopic(int topic)
{
    if (topic == m_topic || m_asked)
        return;
    m_topic = topic;
    emit inputsChanged();
}

void MawsuahArticleState::setCollection(const QString& dir)
{
    if (dir == m_dir || m_asked)
        return;
    m_dir = dir;
    emit inputsChanged();
}

// Unlike the other inputs, the title may still change after loading has begun. It also signals
// loadedChanged, because shownTitle falls back to it while there is no article.
void MawsuahArticleState::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit inputsChanged();
    emit loadedChanged();
}

void MawsuahArticleState::setSection(const QString& section)
{
    if (section == m_section || m_asked)
        return;
    m_section = section;
    emit inputsChanged();
}

void MawsuahArticleState::setHeadingIndex(int index)
{
    if (index == m_headingIndex || m_asked)
        return;
    m_headingIndex = index;
    emit inputsChanged();
}

const MawsuahCollection* MawsuahArticleState::collectionObject() const
{
    return mawsuah_screens::collectionOf(m_dir);
}

// Runs once, however often it is called; a second call returns before it touches anything.
void MawsuahArticleState::load()
{
    if (m_asked)
        return;
    m_asked = true;
    if (!m_portsSet)
        setPorts(Ports::registered());
    const MawsuahCollection* collection = collectionObject();
    if (!collection) {
        // An unknown folder ends the loading at once with nothing loaded, so the screen does not
        // wait for an answer that cannot come.
        finishLoad({});
        return;
    }
    // A child: the screen gone, its answers go with it.
    m_load = new MawsuahArticleLoad(m_ports.load, this);
    m_load->start(*collection, m_topic, m_title, m_section,
                  [this](const MawsuahArticleLoaded& loaded) { finishLoad(loaded); });
}

void MawsuahArticleState::finishLoad(const MawsuahArticleLoaded& loaded)
{
    m_article = loaded.article;
    m_index = loaded.index;
    // The shared scale may have moved while the settings were read.
    m_settings = loaded.settings.copyWith(StudyTextScale::instance()->current());
    // Without an article this gives 0, the first block.
    m_anchor = mawsuahBlockForHeading(m_article.get(), m_headingIndex);
    // All fields are set before the first signal, so a binding that reads several of them never
    // sees a half-finished load.
    m_loading = false;
    emit settingsChanged();
    emit loadedChanged();
    emit anchorChanged();
}

QString MawsuahArticleState::shownTitle() const
{
    return m_article ? m_article->title : m_title;
}

QColor MawsuahArticleState::accent() const
{
    const MawsuahCollection* collection = collectionObject();
    // An unknown collection borrows the encyclopedia's colour, so the screen still has an accent.
    return QColor::fromRgb(collection ? collection->color : encyclopediaCollection().color);
}

bool MawsuahArticleState::hafsScript() const
{
    const MawsuahCollection* collection = collectionObject();
    return collection && collection->hafsScript;
}

QVariantList MawsuahArticleState::blocks() const
{
    QVariantList out;
    if (!m_article)
        return out;
    out.reserve(m_article->blocks.size());
    for (const MawsuahBlock& block : m_article->blocks)
        out.append(QVariant::fromValue(block));
    return out;
}

int MawsuahArticleState::anchorBlock() const
{
    // With no blocks the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (!m_article || m_article->blocks.isEmpty())
        return 0;
    // With three blocks an anchor of 5 becomes 2, the last one.
    return std::clamp(m_anchor, 0, int(m_article->blocks.size()) - 1);
}

QString MawsuahArticleState::indexTitle() const
{
    return m_index ? m_index->title : QString();
}

QString MawsuahArticleState::indexPublisher() const
{
    return m_index ? studySourceName(m_index->publisher) : QString();
}

QString MawsuahArticleState::indexLicense() const
{
    return m_index ? m_index->license : QString();
}

QVariantList MawsuahArticleState::contents() const
{
    QVariantList out;
    if (!m_article)
        return out;
    for (const MawsuahContentsEntry& entry : mawsuahContentsEntries(*m_article))
        out.append(QVariantMap{{u"number"_s, entry.number}, {u"title"_s, entry.title}});
    return out;
}

QString MawsuahArticleState::scaleText() const
{
    return studyScaleText(m_settings.fontScale());
}

QVariantMap MawsuahArticleState::footnote(int number) const
{
    return mawsuahFootnoteSheet(m_article.get(), number);
}

QVariantMap MawsuahArticleState::citation(const QVariantMap& tapped) const
{
    return mawsuahCitationSheet(tapped);
}

void MawsuahArticleState::goToAyah(int surah, int ayah)
{
    goToCitedAyah(this, {m_ports.navigate, m_ports.showMushaf}, surah, ayah,
                  [this](const QString& message) { emit toastRequested(message); });
}

// The generation goes up even when the anchor stays the same, so choosing the same heading again
// after scrolling away still brings the text back to it.
void MawsuahArticleState::jumpToHeading(int headingIndex)
{
    if (!m_article)
        return;
    m_anchor = mawsuahBlockForHeading(m_article.get(), headingIndex);
    ++m_generation;
    emit anchorChanged();
    emit generationChanged();
}

void MawsuahArticleState::stepScale(int steps)
{
    applySettings(m_settings.stepped(steps), true);
}

void MawsuahArticleState::setJustify(bool justify)
{
    // The empty first argument leaves the font scale as it is.
    applySettings(m_settings.copyWith({}, justify), true);
}

// The save port is handed on only when the change is to be stored, otherwise an empty function.
// The signal goes out only if the settings were taken.
void MawsuahArticleState::applySettings(const ReaderDisplaySettings& settings, bool store)
{
    if (takeStudySettings(m_settings, settings, store ? m_ports.save : decltype(m_ports.save)()))
        emit settingsChanged();
}

// Another reader changed the shared scale: this text follows.
void MawsuahArticleState::followTextScale()
{
    // Nothing is saved on this path: the change came from the shared scale.
    if (followStudyTextScale(m_settings))
        emit settingsChanged();
}

} // namespace sq
