/*
 * Presents the mode held by TrayTools as a segment index with its explanation, keeping no copy of
 * its own and passing TrayTools' change signals on as changed().
 */
#include "features/quran/tray_tools/tray_mode_setting_state.h"

#include "features/quran/tray_tools/tray_tools.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

TrayModeSettingState::TrayModeSettingState(QObject* parent)
    : QObject(parent)
{
    TrayTools& tools = TrayTools::notifier();
    // The note's signal is not among them, since neither property depends on it.
    for (auto signal : {&TrayTools::modeChanged, &TrayTools::pinnedChanged, &TrayTools::hiddenChanged,
                        &TrayTools::orderChanged})
        connect(&tools, signal, this, &TrayModeSettingState::changed);
    // Called after connecting, so that changes announced by the load reach this object.
    TrayTools::load();
}

int TrayModeSettingState::selectedIndex() const
{
    return TrayTools::mode() == TrayMode::Full ? 1 : 0;
}

QString TrayModeSettingState::explanation() const
{
    return explanationFor(selectedIndex());
}

QString TrayModeSettingState::explanationFor(int index)
{
    return index == 1 ? u"الدرج كما كان: كل أدوات الدراسة في بطاقته الأولى."_s
                      : u"ثماني أدوات لدراسة الآية، وبقيتها تحتها."_s;
}

void TrayModeSettingState::choose(int index)
{
    TrayTools::setMode(index == 0 ? TrayMode::Compact : TrayMode::Full);
}

} // namespace sq
