#pragma once

#include <memory>
#include <utility>

namespace sq {

// The life-cycle hooks of a controller. The service registry calls onInit() once the
// controller is registered (put) or created (the first find of a lazy one), and onClose()
// when the application shuts down. A controller that a screen owns gets the same hooks from
// OwnedController.
class ControllerLifecycle
{
public:
    virtual ~ControllerLifecycle() = default;
    virtual void onInit() {}
    virtual void onClose() {}
};

// Owns a controller outside the registry: onInit() when it is taken, onClose() before it is
// destroyed.
template <class T>
class OwnedController
{
public:
    explicit OwnedController(std::unique_ptr<T> controller)
        : m_controller(std::move(controller))
    {
        if (m_controller)
            static_cast<ControllerLifecycle&>(*m_controller).onInit();
    }
    ~OwnedController()
    {
        if (m_controller)
            static_cast<ControllerLifecycle&>(*m_controller).onClose();
    }
    OwnedController(const OwnedController&) = delete;
    OwnedController& operator=(const OwnedController&) = delete;

    T* get() const { return m_controller.get(); }
    T* operator->() const { return m_controller.get(); }
    T& operator*() const { return *m_controller; }

private:
    std::unique_ptr<T> m_controller;
};

} // namespace sq
