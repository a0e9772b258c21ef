/*
 * Presents the conceal setting as a row of icon, title and subtitle. Writes go to the settings
 * controller and come back through its change signal, so changes made elsewhere update the row
 * too.
 */
#include "features/tasmee/marks/tasmee_display_options.h"

#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"

using namespace Qt::StringLiterals;

namespace sq {

TasmeeConcealRow tasmeeConcealRow(bool concealing)
{
    TasmeeConcealRow row;
    row.glyph = concealing ? 0xF070 : 0xF06E;
    row.title = u"إخفاء النص"_s;
    row.subtitle = concealing ? u"تظهر كل كلمة حين تقولها"_s : u"تبقى الصفحة كما هي، ويتابعك ويُعلّم الكلمات"_s;
    return row;
}

TasmeeDisplayOptionsState::TasmeeDisplayOptionsState(QObject* parent)
    : QObject(parent)
    , m_settings(ServiceRegistry::global().tryFind<SettingsController>())
{
    if (m_settings)
        connect(m_settings, &SettingsController::tasmeeConcealChanged, this, &TasmeeDisplayOptionsState::changed);
}

bool TasmeeDisplayOptionsState::concealing() const
{
    return m_settings && m_settings->tasmeeConceal();
}

void TasmeeDisplayOptionsState::setConcealing(bool on)
{
    // Without a controller concealing reads false and a write does nothing; an unchanged value is
    // not stored again.
    if (!m_settings || on == concealing())
        return;
    m_settings->setTasmeeConceal(on);
}

} // namespace sq
