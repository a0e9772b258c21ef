/*
 * Presents the tray tools' mode as a choice of two segments. The mode lives in TrayTools and not
 * in this object, so both getters read it afresh on each call, and choose() writes it before
 * changed() makes bindings read again.
 */
#include "features/quran/reader_settings/stand_ins/tray_mode_setting_state.h"

#include "features/quran/reader/stand_ins/reader_services.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

TrayModeSettingState::TrayModeSettingState(QObject* parent)
    : QObject(parent)
{
    TrayTools::load();
}

int TrayModeSettingState::selectedIndex() const
{
    return TrayTools::mode() == TrayMode::Full ? 1 : 0;
}

QString TrayModeSettingState::explanation() const
{
    return TrayTools::mode() == TrayMode::Full ? u"الدرج كما كان: كل أدوات الدراسة في بطاقته الأولى."_s
                                               : u"ثماني أدوات لدراسة الآية، وبقيتها تحتها."_s;
}

void TrayModeSettingState::choose(int index)
{
    const TrayMode mode = index == 0 ? TrayMode::Compact : TrayMode::Full;
    // Choosing the current mode again neither stores it nor notifies.
    if (mode == TrayTools::mode())
        return;
    TrayTools::setMode(mode);
    emit changed();
}

} // namespace sq
