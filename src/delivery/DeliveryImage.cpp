/*
 * Hands out the destination folder for each file and keeps a running byte account per disk that
 * decides when the next disk begins. The account is built from the sizes callers pass plus fixed
 * reserves, not from measured disk usage. The current disk number only grows, so a small file that
 * comes later does not fill space left on an earlier disk.
 */
#include "delivery/DeliveryImage.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

namespace {

bool isJhGenre(const QString& genre)
{
    return genre == QLatin1String("JHBORING") || genre == QLatin1String("JHSURVEY")
        || genre == QLatin1String("JHREF");
}

QString numberText(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

DeliveryImage::DeliveryImage(const QString& baseFolder, double capacityLimit)
    : m_base(baseFolder), m_limit(capacityLimit)
{
    // diskFolder adds its own separator, so trailing ones are dropped; a lone "/" is kept so that
    // the base does not become empty.
    while (m_base.size() > 1 && (m_base.endsWith(QLatin1Char('/')) || m_base.endsWith(QLatin1Char('\\'))))
        m_base.chop(1);
}

double DeliveryImage::usedBytes(int disk) const
{
    if (disk < 1 || disk > m_used.size())
        return 0;
    return m_used.at(disk - 1);
}

void DeliveryImage::setPerDiskReserve(double bytes)
{
    // Charging the difference lets this be called repeatedly: going from 100000 to 150000 adds
    // 50000 to each disk, not another 150000.
    const double diff = bytes - m_perDisk;
    for (double& used : m_used)
        used += diff;
    m_perDisk = bytes;
}

QString DeliveryImage::diskFolder(int disk) const
{
    return m_base + QStringLiteral("/disk") + QString::number(disk);
}

QString DeliveryImage::genreFolder(int disk, const QString& genre) const
{
    if (genre.isEmpty())
        return diskFolder(disk);
    if (isJhGenre(genre))
        return diskFolder(disk) + QStringLiteral("/JH/") + genre;
    return diskFolder(disk) + QLatin1Char('/') + genre;
}

void DeliveryImage::setLogPath(const QString& path)
{
    m_log = StdoLog(path);
}

bool DeliveryImage::makeFolder(const QString& path, QString* error)
{
    if (QDir().mkpath(path)) {
        m_folders.insert(path);
        return true;
    }
    if (error)
        *error = QStringLiteral("フォルダを作成できません：%1").arg(QDir::toNativeSeparators(path));
    return false;
}

// Only folders that exist are remembered, so a missing one is looked up again next time. A folder
// removed during the run would still count as present.
bool DeliveryImage::isFolder(const QString& path)
{
    if (m_folders.contains(path))
        return true;
    if (!QFileInfo(path).isDir())
        return false;
    m_folders.insert(path);
    return true;
}

void DeliveryImage::log(const QString& text)
{
    m_log.write(text);
}

QString DeliveryImage::AllocateDiskFolder(const QString& genre, const QString& subPath, double size,
                                          QString* error)
{
    double reservation = 0;
    QString disk;
    for (;;) {
        disk = diskFolder(m_current);
        if (!isFolder(disk)) {
            if (!makeFolder(disk, error))
                return QString();
            // m_used needs an entry for the current disk before the log lines and charges below
            // index it.
            while (m_used.size() < m_current)
                m_used.append(0);
            reservation = kFolderReserve + m_perDisk;
            break;
        }
        while (m_used.size() < m_current)
            m_used.append(0);
        // A file that fills the disk exactly still fits. A newly made disk skips this test, so a
        // file larger than the limit gets a fresh disk instead of looping forever.
        if (m_limit != 1 && m_limit < size + m_used.at(m_current - 1)) {
            ++m_current;
            continue;
        }
        break;
    }

    log(QDir::toNativeSeparators(disk) + QStringLiteral(" , ファイルサイズ : ") + numberText(size));
    log(QStringLiteral("ディスク番号: ") + QString::number(m_current) + QStringLiteral(" , ディスク合計: ")
        + numberText(m_used.at(m_current - 1)) + QStringLiteral(" , 上限値: ") + numberText(m_limit));

    // With a per-disk reserve of 100000, a first file of 2000000 bytes charges 2600000 here; a new
    // genre folder and a new "PIC" below it bring that to 3600000.
    m_used[m_current - 1] += size + reservation;

    QString folder = genreFolder(m_current, genre);
    if (!genre.isEmpty() && !isFolder(folder)) {
        if (!makeFolder(folder, error))
            return QString();
        m_used[m_current - 1] += kFolderReserve;
    }
    // Levels are created one at a time so that each new one is charged its reserve. An empty
    // subPath yields no levels and returns the genre folder.
    const QStringList levels = QString(subPath).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& level : levels) {
        folder += QLatin1Char('/') + level;
        if (!isFolder(folder)) {
            if (!makeFolder(folder, error))
                return QString();
            m_used[m_current - 1] += kFolderReserve;
        }
    }
    return folder;
}

} // namespace zv
