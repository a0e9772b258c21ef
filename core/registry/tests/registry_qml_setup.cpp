// Registers a controller before the QML tests look it up through Services.

#include "core/registry/service_registry.h"

#include <QtCore/QObject>
#include <QtQml/QQmlEngine>

namespace sq::testing {

class PageProbeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)

public:
    int page() const { return m_page; }
    void setPage(int page)
    {
        // Starting from 1, setPage(1) emits nothing while setPage(2) stores 2 and emits once. This
        // check also ends the loop when two bindings write each other.
        if (page == m_page)
            return;
        m_page = page;
        emit pageChanged();
    }

signals:
    void pageChanged();

private:
    int m_page = 1;
};

} // namespace sq::testing

void sqQuickTestSetup(QQmlEngine*)
{
    // No controller is built here: the first lookup runs the factory.
    sq::ServiceRegistry::global().lazyPut<sq::testing::PageProbeController>(
        [] { return std::make_unique<sq::testing::PageProbeController>(); });
}

#include "registry_qml_setup.moc"
