#pragma once

// xmllint's verdict on a delivery file against the DTD beside it, without
// network access.

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace zvtest {

// Empty when `xmllint --valid --noout --nonet` accepts the file; its
// complaint otherwise.
inline QString xmllintVerdict(const QString& path)
{
    QProcess p;
    p.setWorkingDirectory(QFileInfo(path).absolutePath());
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                        QFileInfo(path).fileName()});
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000))
        return QStringLiteral("xmllint did not run");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral("failed");
}

} // namespace zvtest
