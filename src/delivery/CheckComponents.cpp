/*
 * Keeps one process-wide slot each for the authenticity checker and the index editor, with the
 * unavailable versions as defaults. The getters return the component in place at the time of the
 * call, so a replacement affects later calls everywhere.
 */
#include "delivery/CheckComponents.h"

#include "platform/ServiceSlot.h"

namespace zv {

namespace {
ServiceSlot<AuthenticityChecker, UnavailableAuthenticityChecker> g_authenticity;
ServiceSlot<IndexEditor, UnavailableIndexEditor> g_indexEditor;
} // namespace

bool UnavailableAuthenticityChecker::start(QString* error)
{
    if (error)
        *error = QStringLiteral("信憑性チェックのコンポーネントがインストールされていません。");
    return false;
}

QString UnavailableAuthenticityChecker::check(const QString&)
{
    // Lacks the passing prefix "1:", so a caller that ignored a failed start still gets no pass.
    return QStringLiteral("-900:unavailable");
}

AuthenticityChecker& authenticityChecker()
{
    return g_authenticity.get();
}

AuthenticityChecker* setAuthenticityChecker(AuthenticityChecker* checker)
{
    return g_authenticity.set(checker);
}

QString authenticityUnavailableText(const QString& reason)
{
    return QStringLiteral("信憑性チェック機能の初期化に失敗しました。") + QStringLiteral("\r\n") + reason;
}

bool UnavailableIndexEditor::edit(const QString&, const QStringList&, QString* error)
{
    if (error)
        *error = QStringLiteral("管理情報の入力プログラムがインストールされていません。");
    return false;
}

IndexEditor& indexEditor()
{
    return g_indexEditor.get();
}

// Returns the previous editor, which lets a caller put it back afterwards.
IndexEditor* setIndexEditor(IndexEditor* editor)
{
    return g_indexEditor.set(editor);
}

} // namespace zv
