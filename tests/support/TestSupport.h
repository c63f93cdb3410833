#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zvtest {

// A fresh folder removed at the end of the test.
class TempDir {
public:
    TempDir() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);

// The installed data of the source tree (the program folder of a build).
QString installData();

} // namespace zvtest
