/*
 * Keeps the text of one ayah in step with the places state, the card's entry and the arrival of
 * verses. Each of these leads to read(), which asks for the text again and signals only when it
 * differs. From QML nothing is asked until componentComplete().
 */
#include "features/study_tools/corpus/corpus_ayah_text.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

CorpusAyahText::CorpusAyahText(QObject* parent)
    : QObject(parent)
{
}

void CorpusAyahText::componentComplete()
{
    m_complete = true;
    read();
}

void CorpusAyahText::setPlaces(CorpusPlacesState* places)
{
    if (places == m_places)
        return;
    // Without this the former state, if it lives on, would keep calling arrived() here.
    disconnect(m_arrivals);
    m_places = places;
    if (places)
        m_arrivals = connect(places, &CorpusPlacesState::verseArrived, this, &CorpusAyahText::arrived);
    emit placesChanged();
    read();
}

void CorpusAyahText::setEntry(const QVariantMap& entry)
{
    if (entry == m_entry)
        return;
    m_entry = entry;
    // An entry that isn't a card sets both numbers to 0, which read() takes as no ayah and answers
    // with an empty text.
    const bool card = entry.value(u"card"_s).toBool();
    m_surah = card ? entry.value(u"surah"_s).toInt() : 0;
    m_ayah = card ? entry.value(u"ayah"_s).toInt() : 0;
    emit entryChanged();
    read();
}

void CorpusAyahText::read()
{
    // Made from QML, the ayah is asked once all its properties are set.
    if (!m_complete)
        return;
    const QString text = m_places && m_surah > 0 && m_ayah > 0 ? m_places->verseText(m_surah, m_ayah) : QString();
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void CorpusAyahText::arrived(int surah, int ayah)
{
    if (surah == m_surah && ayah == m_ayah)
        read();
}

} // namespace sq
