#pragma once

#include "backup/AlbumBackup.h"

#include <QString>
#include <QStringList>

namespace zv::backup {

// The backup window ("アルバム　バックアップ") without its widgets: the album
// file, the destination, the method and its values, the sizes shown, and
// what "バックアップ" does.
class BackupWindowCore {
public:
    enum class Method { OnePiece, MediaCapacity, GivenSize };
    enum class SplitTarget { OneFolder, MediumByMedium };

    BackupWindowCore();

    // The album open in the program, preselected (may be nullptr).
    void setOpenAlbum(Album* album, bool torima);
    const QString& albumFile() const { return m_albumFile; }
    // "参照": takes the chosen album file. When its files folder is missing the
    // error is shown and "バックアップ" is disabled; returns whether it is enabled.
    bool chooseAlbum(const QString& albumFile);
    bool canStart() const { return m_canStart; }

    QString destination;    // the chosen folder, or the drive of a medium-by-medium backup
    Method method = Method::OnePiece;
    int mediaIndex = -1;    // the chosen entry of the media list
    QString sizeText;       // "指定容量で分割": megabytes
    SplitTarget splitTarget = SplitTarget::OneFolder;

    // The lines of "Media.ini" (empty when the file is missing).
    const QStringList& mediaList() const { return m_media; }
    // "アルバムサイズ：　" + MB with 2 decimals + " MB" ("0 MB" when it cannot be read).
    QString albumSizeText() const;
    // "ドライブ空き容量：　" + MB of the destination's drive.
    QString freeSpaceText() const;

    // "バックアップ": checks the choices (reporting what is wrong) and runs the
    // chosen backup. True when a backup completed.
    bool start();

    // MB with two decimals as shown ("12.35"), "0" for nothing.
    static QString megabytes(qint64 bytes);

private:
    Album* m_open = nullptr;
    bool m_torima = false;
    QString m_albumFile;
    bool m_canStart = false;
    QStringList m_media;
};

} // namespace zv::backup
