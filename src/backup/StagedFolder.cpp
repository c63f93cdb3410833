/*
 * Builds a folder under a hidden sibling name and renames it into its final place. The caller runs
 * create(), fills path(), then calls commit(). Two flags, for created and committed, decide
 * whether discard(), and through it the destructor, still has something to remove. The process id
 * in the hidden name keeps concurrent runs apart and lets a later run recognise what a dead
 * process left behind.
 */
#include "backup/StagedFolder.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace zv::backup {
namespace {

QString hiddenName(const QString& finalPath, const QString& kind, qint64 pid)
{
    // "/a/Album" with kind "zvtmp" and pid 42 gives "/a/.Album.zvtmp-42". The name stays in the
    // same parent folder because a rename works only within one file system.
    const QFileInfo info(finalPath);
    return QDir(info.absolutePath()).filePath(QStringLiteral(".%1.%2-%3").arg(info.fileName(), kind).arg(pid));
}

bool processAlive(qint64 pid)
{
    // Signal 0 only probes. EPERM means the process exists but belongs to another user. Zero and
    // negative ids would address process groups, so they are ruled out first.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString errnoText(int error)
{
    return qt_error_string(error);
}

// Exchanges two existing paths in one step; false (errno set) when the file
// system cannot.
bool exchange(const QString& a, const QString& b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
        == 0;
}

bool renamePath(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    // Links are tested before existence: a dangling link reports exists() as false and would
    // otherwise be left behind.
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

StagedFolder::StagedFolder(const QString& finalPath)
    : m_final(QDir::cleanPath(QFileInfo(finalPath).absoluteFilePath())),
      m_temp(hiddenName(m_final, QStringLiteral("zvtmp"), ::getpid()))
{
}

StagedFolder::~StagedFolder()
{
    if (!m_committed)
        discard();
}

void StagedFolder::removeLeftoversIn(const QString& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.(zvtmp|zvold)-(\\d+)$"));
    const QDir parent(folder);
    for (const QString& entry : parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = pattern.match(entry);
        if (m.hasMatch() && !processAlive(m.captured(2).toLongLong()))
            removeTree(parent.filePath(entry));
    }
}

bool StagedFolder::create(QString* error)
{
    removeLeftoversIn(QFileInfo(m_final).absolutePath());
    // removeLeftoversIn() spares names with the id of a living process, this one included, so an
    // earlier attempt by this same process is cleared here.
    removeTree(m_temp);
    if (!QDir().mkpath(m_temp)) {
        *error = QStringLiteral("フォルダを作成できません：%1").arg(m_temp);
        return false;
    }
    m_created = true;
    return true;
}

void StagedFolder::discard()
{
    if (m_created && !m_committed)
        removeTree(m_temp);
    m_created = false;
}

bool StagedFolder::commit(QString* error)
{
    // One flush of the file system: the tree may hold tens of thousands of files.
    const files::WriteResult flushed = files::syncFileSystem(m_temp);
    if (!flushed.ok) {
        *error = flushed.error;
        return false;
    }
    const QString parent = QFileInfo(m_final).absolutePath();
    // exists() follows links, so a dangling link looks absent; the second test sends it to the
    // exchange branch instead.
    if (!QFileInfo::exists(m_final) && !QFileInfo(m_final).isSymLink()) {
        if (!renamePath(m_temp, m_final)) {
            *error = QStringLiteral("%1：%2").arg(m_final, errnoText(errno));
            return false;
        }
    } else if (exchange(m_temp, m_final)) {
        // The old folder now has the temporary name.
    } else {
        // Without an atomic exchange two renames are needed, and the final place is briefly empty
        // between them. If the second one fails, the old folder is moved back.
        const QString aside = hiddenName(m_final, QStringLiteral("zvold"), ::getpid());
        removeTree(aside);
        if (!renamePath(m_final, aside)) {
            *error = QStringLiteral("%1：%2").arg(m_final, errnoText(errno));
            return false;
        }
        if (!renamePath(m_temp, m_final)) {
            // Kept because the rename that restores the old folder may overwrite errno.
            const int e = errno;
            renamePath(aside, m_final);
            *error = QStringLiteral("%1：%2").arg(m_final, errnoText(e));
            return false;
        }
        // Gives the old folder the temporary name, as the exchange does, so one removeTree() below
        // serves both cases.
        renamePath(aside, m_temp);
    }
    // Set before the parent is synced: the new folder is already in place, even if that sync fails
    // and the result is false.
    m_committed = true;
    // Synced before the old folder is deleted, so the renames are on disk before the old content
    // goes.
    const files::WriteResult entries = files::syncFolder(parent);
    removeTree(m_temp); // the old folder, when there was one
    if (!entries.ok) {
        *error = entries.error;
        return false;
    }
    return true;
}

} // namespace zv::backup
