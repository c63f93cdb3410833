#include "xml/FileCoder.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace zv {
namespace {
FileCoder* g_coder = nullptr;
}

FileCoder& fileCoder()
{
    if (g_coder)
        return *g_coder;
    static UnavailableFileCoder fallback;
    return fallback;
}

FileCoder* setFileCoder(FileCoder* coder)
{
    FileCoder* previous = g_coder;
    g_coder = coder;
    return previous;
}

QString fileCoderWorkFolder()
{
    return files::join(paths::userDataDir(), QStringLiteral("Masters/Work"));
}

} // namespace zv
