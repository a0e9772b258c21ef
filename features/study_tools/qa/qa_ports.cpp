/*
 * Supplies the calls the question views use for sets, items, recorded visits and the time.
 * current() prefers a test's override, kept in a function-local static, and otherwise builds the
 * real ports anew.
 */
#include "features/study_tools/qa/qa_ports.h"

#include "core/async/clock.h"
#include "core/registry/service_registry.h"
#include "core/study_marks/study_marks.h"
#include "data/study/vererivoru_extras_repository.h"

namespace sq {

namespace {

std::optional<QaPorts>& testPorts()
{
    static std::optional<QaPorts> ports;
    return ports;
}

VererivoruExtrasRepository& extras()
{
    ServiceRegistry& r = ServiceRegistry::global();
    // Registering right before each find means that callers need no setup step, and nothing is
    // requested until a port is called.
    r.lazyPut<VererivoruExtrasRepository>(
        [&r] { return std::make_unique<VererivoruExtrasRepository>(vererivoruHandle(), &r); });
    return r.find<VererivoruExtrasRepository>();
}

} // namespace

QaPorts QaPorts::registered()
{
    QaPorts ports;
    ports.sets = [] { return extras().qaSets(); };
    ports.items = [](qint64 setId) { return extras().qaItems(setId); };
    ports.visit = [](const StudyPlace& place) { StudyMarks::instance().visit(place); };
    ports.clock = &Clock::system();
    return ports;
}

QaPorts QaPorts::current()
{
    return testPorts() ? *testPorts() : registered();
}

void QaPorts::setForTesting(std::optional<QaPorts> ports)
{
    testPorts() = std::move(ports);
}

} // namespace sq
