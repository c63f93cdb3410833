#pragma once

namespace zv {

// The application-wide busy flag of photo imports: while one import run (or
// a drop, a folder delete, a paste that imports) is going on, every request
// to start another returns at once and does nothing.
namespace importbusy {

bool isSet();
// Sets the flag; false (and nothing changes) when it was already set.
bool trySet();
void clear();

} // namespace importbusy

// Holds the busy flag for the life of a scope. `acquired()` tells whether
// this scope got it; only then is it lowered again at the end.
class ImportBusyScope {
public:
    ImportBusyScope() : m_acquired(importbusy::trySet()) {}
    ~ImportBusyScope() { release(); }
    ImportBusyScope(const ImportBusyScope&) = delete;
    ImportBusyScope& operator=(const ImportBusyScope&) = delete;

    bool acquired() const { return m_acquired; }
    // Lowers the flag now (once).
    void release()
    {
        if (m_acquired)
            importbusy::clear();
        m_acquired = false;
    }

private:
    bool m_acquired;
};

} // namespace zv
