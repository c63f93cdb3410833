#pragma once

#include <utility>

namespace zv {

// A process-wide service that the front ends and tests replace: the one
// installed, else a `Fallback` made on first use. Not thread-safe: services
// are installed by the main thread.
template <class Service, class Fallback = Service>
class ServiceSlot {
public:
    constexpr ServiceSlot() = default;

    Service& get()
    {
        if (m_current)
            return *m_current;
        static Fallback fallback;
        return fallback;
    }
    // Installs `service` (nullptr: back to the fallback); returns the one before.
    Service* set(Service* service) { return std::exchange(m_current, service); }

private:
    Service* m_current = nullptr;
};

} // namespace zv
