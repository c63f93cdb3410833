/*
 * Reads a test file and decodes its bytes as CP932.
 */
#include "AppTestEnv.h"

#include "platform/TextCodec.h"

namespace zvtest {

QString readCp932(const QString& path)
{
    return zv::cp932::decode(readFile(path));
}

} // namespace zvtest
