/*
 * Holds the process-wide file coder in a slot that falls back to UnavailableFileCoder, and names
 * the folder for decoded copies.
 */
#include "xml/FileCoder.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ServiceSlot.h"

namespace zv {
namespace {
ServiceSlot<FileCoder, UnavailableFileCoder> g_coder;
}

FileCoder& fileCoder()
{
    return g_coder.get();
}

FileCoder* setFileCoder(FileCoder* coder)
{
    return g_coder.set(coder);
}

QString fileCoderWorkFolder()
{
    return files::join(paths::userDataDir(), QStringLiteral("Masters/Work"));
}

} // namespace zv
