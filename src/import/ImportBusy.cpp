#include "import/ImportBusy.h"

namespace zv::importbusy {

namespace {
bool g_busy = false; // everything runs on the user-interface thread
}

bool isSet()
{
    return g_busy;
}

bool trySet()
{
    if (g_busy)
        return false;
    g_busy = true;
    return true;
}

void clear()
{
    g_busy = false;
}

} // namespace zv::importbusy
