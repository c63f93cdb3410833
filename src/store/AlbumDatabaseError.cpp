/*
 * Turns a store failure into at most one message box. The text builders only assemble strings and
 * keep no state; reportDbError() picks title, text and icon from the error's kind. In-use and
 * missing-table texts are built at report time, while the other failures show the text already
 * held in the error, so it must be filled in beforehand.
 */
#include "store/AlbumDatabaseError.h"

#include "platform/Interaction.h"

namespace zv::store {

namespace dbmessages {

QString inUse(const QString& albumPath)
{
    // Joining with + keeps a "%1" inside a path literal.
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

QString notFound(const QString& databasePath)
{
    return QStringLiteral("データベースファイル") + databasePath + QStringLiteral("が存在しません");
}

QString notAlbumDatabase(const QString& databasePath, const QString& reason)
{
    return QStringLiteral("アルバムデータベース『") + databasePath
         + QStringLiteral("』はアルバムのデータベースではないか、壊れています。\r\n（") + reason
         + QStringLiteral("）\r\nバックアップから復旧してください。");
}

QString readOnly(const QString& databasePath)
{
    return QStringLiteral("アルバムデータベース『") + databasePath
         + QStringLiteral("』に書き込めないため、変更を保存できません。\r\n"
                          "書き込みできる場所にあるアルバムを開いてください。");
}

} // namespace dbmessages

void reportDbError(const DbError& error, const QString& albumPath)
{
    // There is no default case: a new kind without its own case would show nothing.
    switch (error.kind) {
    case DbErrorKind::None:
        return;
    case DbErrorKind::InUse:
        // The error's own operation and text are ignored here.
        showMessage(dbmessages::kInUseTitle, dbmessages::inUse(albumPath), MessageIcon::Error);
        return;
    case DbErrorKind::MissingTable:
        showMessage(error.operation, dbmessages::missingTable(), MessageIcon::Error);
        return;
    case DbErrorKind::NotFound:
    case DbErrorKind::OldEngine:
    case DbErrorKind::NotAlbumDatabase:
    case DbErrorKind::ReadOnly:
    case DbErrorKind::Upgrade:
        showMessage(error.operation, error.text, MessageIcon::Error);
        return;
    case DbErrorKind::Failed:
        // The code is appended even when it is 0: text "x" gives "x:5" for code 5 and "x:0"
        // without an engine code.
        showMessage(error.operation, error.text + QLatin1Char(':') + QString::number(error.code),
                    error.operation == QLatin1String("ConnectDB") ? MessageIcon::Error : MessageIcon::Warning);
        return;
    }
}

} // namespace zv::store
