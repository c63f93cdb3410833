#include "store/AlbumDatabaseError.h"

#include "platform/Interaction.h"

namespace zv::store {

namespace dbmessages {

QString inUse(const QString& albumPath)
{
    return QStringLiteral("アルバム\r\n\r\n『") + albumPath
         + QStringLiteral("』\r\n\r\n他のユーザーが使用中の為、開くことができません。");
}

QString missingTable()
{
    return QStringLiteral("ネットワーク環境が不安定な可能性があります｡\r"
                          "この状態はアルバムが破損する原因となります｡システム管理者に確認して下さい｡");
}

QString oldEngine(const QString& databasePath)
{
    return QStringLiteral("アルバムデータベース『") + databasePath
         + QStringLiteral("』は旧形式（Access形式）のデータベースのため、開くことができません。\r\n"
                          "現在の形式に変換してから開いてください。");
}

} // namespace dbmessages

void reportDbError(const DbError& error, const QString& albumPath)
{
    switch (error.kind) {
    case DbErrorKind::None:
    case DbErrorKind::NotFound:
        return;
    case DbErrorKind::InUse:
        showMessage(dbmessages::kInUseTitle, dbmessages::inUse(albumPath), MessageIcon::Error);
        return;
    case DbErrorKind::MissingTable:
        showMessage(error.operation, dbmessages::missingTable(), MessageIcon::Error);
        return;
    case DbErrorKind::OldEngine:
    case DbErrorKind::Upgrade:
        showMessage(error.operation, error.text, MessageIcon::Error);
        return;
    case DbErrorKind::Failed:
        showMessage(error.operation, error.text + QLatin1Char(':') + QString::number(error.code),
                    error.operation == QLatin1String("ConnectDB") ? MessageIcon::Error : MessageIcon::Warning);
        return;
    }
}

} // namespace zv::store
