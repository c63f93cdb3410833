/*
 * Reads and writes whole files for the tests and names the installed data folder; writing creates
 * missing parent folders first, and a failed open is not reported.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zvtest {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QString installData()
{
    return QStringLiteral(ZORVANE_INSTALLDATA_DIR);
}

} // namespace zvtest
