/*
 * Finds, searches for and deletes the blackboard bitmap of one photo. The path is not stored but
 * looked up on disk at each call, so the answers follow changes made in between. The
 * BlackboardSearch is held by reference and must outlive the session.
 */
#include "board/BoardSearchSession.h"

#include "board/BlackboardRetrieval.h"
#include "platform/Interaction.h"

#include <QFile>
#include <QFileInfo>

namespace zv {

BoardSearchSession::BoardSearchSession(BlackboardSearch& search, const QString& photoPath,
                                       const QString& photoFolder, const QString& photoKey)
    : m_search(search), m_photoPath(photoPath), m_photoFolder(photoFolder), m_photoKey(photoKey)
{
}

QString BoardSearchSession::imagePath() const
{
    return BlackboardSearch::existingBoardFile(m_photoFolder, m_photoKey);
}

bool BoardSearchSession::search()
{
    if (m_search.searchForPhoto(m_photoKey, m_photoPath, m_photoFolder) != 0)
        return false;
    // A result of 0 is not enough; success is reported only when the bitmap can be found on disk.
    if (imagePath().isEmpty())
        return false;
    interaction().message(QStringLiteral("黒板検索確認"), QStringLiteral("黒板画像の検索が完了しました"),
                          MessageIcon::Information);
    return true;
}

bool BoardSearchSession::remove()
{
    const QString path = imagePath();
    if (path.isEmpty()) {
        interaction().message(QStringLiteral("黒板削除確認"), QStringLiteral("黒板画像はありません"),
                              MessageIcon::Information);
        return false;
    }
    if (interaction().question(QStringLiteral("黒板削除確認"), QStringLiteral("黒板画像を削除しますか？"),
                               Buttons::YesNo, Answer::Yes)
        != Answer::Yes)
        return false;
    // Also false when the file cannot be deleted, for instance because it vanished while the
    // question was open.
    return QFile::remove(path);
}

} // namespace zv
