#include "imaging/FileCopy.h"

#include <QFile>
#include <QFileInfo>

namespace zv::imaging {

files::WriteResult copyFileExact(const QString& source, const QString& target)
{
    files::WriteResult r;
    bool ok = false;
    const QByteArray data = files::readAll(source, &ok);
    if (!ok) {
        r.error = QStringLiteral("コピー元のファイルを読み込めません：%1").arg(source);
        return r;
    }
    r = files::writeAtomic(target, data);
    if (!r.ok)
        return r;
    const QDateTime modified = QFileInfo(files::resolve(source)).lastModified();
    QFile copy(target);
    if (modified.isValid() && copy.open(QIODevice::ReadWrite))
        copy.setFileTime(modified, QFileDevice::FileModificationTime);
    return r;
}

} // namespace zv::imaging
