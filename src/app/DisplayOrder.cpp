/*
 * Merges the user's display list with the environment files installed in the program folder, and
 * writes the shown flags back. open() builds the rows, the window changes them by index, and
 * apply() folds them into a freshly read copy of the list. The file name identifies a standard
 * throughout; the display name is only looked up for the row.
 */
#include "app/DisplayOrder.h"

#include "app/AppState.h"
#include "app/YStatus.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

namespace zv {

QString DisplayOrder::ystatusPath()
{
    return appState().userFile(QStringLiteral("Env/") + YStatus::fileName());
}

void DisplayOrder::open()
{
    const AppState& s = appState();
    m_rows.clear();
    const QStringList installed = YStatus::installedEnvironmentFiles(s.programDir);
    // Ignores case but returns the installed spelling, so the duplicate test and the rows work
    // with one form of each name. An empty result means the file is not installed.
    auto installedName = [&](const QString& file) -> QString {
        for (const QString& f : installed) {
            if (f.compare(file, Qt::CaseInsensitive) == 0)
                return f;
        }
        return {};
    };
    // ZorvaneC.env is offered only in the Torima modes.
    auto skipped = [&](const QString& file) {
        return !s.isTorima() && file.compare(QLatin1String("ZorvaneC.env"), Qt::CaseInsensitive) == 0;
    };
    auto nameOf = [&](const QString& file) {
        return readEnvironmentFile(s.programFile(QStringLiteral("Env/") + file)).value(EnvironmentList::defaultTemplateName());
    };

    const QStringList lines = YStatus::readLines(ystatusPath());
    QStringList listed;
    for (const QString& l : lines) {
        const YStatus::Line p = YStatus::parseLine(l);
        const QString file = installedName(p.file);
        // Drops lines for files that are not installed or not offered in this mode, and keeps the
        // first of duplicate lines.
        if (file.isEmpty() || skipped(file) || listed.contains(file))
            continue;
        listed << file;
        // Only the exact text "1" means shown; any other flag hides the row.
        m_rows.append(Row{nameOf(file), p.shown == QLatin1String("1"), file});
    }
    // Installed files the list does not mention come last and start out shown.
    for (const QString& file : installed) {
        if (listed.contains(file) || skipped(file))
            continue;
        m_rows.append(Row{nameOf(file), true, file});
    }
}

void DisplayOrder::setShown(int row, bool shown)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row].shown = shown;
}

int DisplayOrder::moveUp(int row)
{
    // The top row and an index out of range come back unchanged, so the caller can use the result
    // as the current row.
    if (row <= 0 || row >= m_rows.size())
        return row;
    m_rows.swapItemsAt(row, row - 1);
    return row - 1;
}

int DisplayOrder::moveDown(int row)
{
    if (row < 0 || row + 1 >= m_rows.size())
        return row;
    m_rows.swapItemsAt(row, row + 1);
    return row + 1;
}

bool DisplayOrder::apply()
{
    // An empty row list also leaves this false and is refused.
    bool anyShown = false;
    for (const Row& r : std::as_const(m_rows))
        anyShown = anyShown || r.shown;
    if (!anyShown) {
        showMessage(QStringLiteral("設定確認"), QStringLiteral("全ての項目を非表示には設定できません"),
                    MessageIcon::Warning);
        return false;
    }
    // Starting from the stored lines rather than from the rows keeps entries that have no row,
    // such as those of files not installed.
    QStringList lines = YStatus::readLines(ystatusPath());
    for (const Row& r : std::as_const(m_rows)) {
        const QString flag = r.shown ? QStringLiteral("1") : QStringLiteral("0");
        const int i = YStatus::find(lines, r.file);
        // A hidden "a.env" whose line has tab 2 becomes "a.env,0,2"; without a line it is added as
        // "a.env,0,4".
        if (i >= 0)
            lines[i] = r.file + QLatin1Char(',') + flag + QLatin1Char(',') + YStatus::parseLine(lines[i]).tab;
        else
            lines << r.file + QLatin1Char(',') + flag + QStringLiteral(",4");
    }
    QString error;
    if (!YStatus::writeLines(ystatusPath(), lines, &error)) {
        showMessage(QString(), error, MessageIcon::Error);
        return false;
    }
    // Updated only after the write succeeds, so a failed save leaves the lines in memory as they
    // were.
    appState().ystatusLines = lines;
    showMessage(QStringLiteral("設定完了"), QStringLiteral("設定しました"), MessageIcon::Information);
    return true;
}

} // namespace zv
