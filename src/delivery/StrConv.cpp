/*
 * Keeps an ordered list of search and replacement texts in one static table and moves it between
 * memory and a semicolon-separated file. Reading runs from iniPath through linefile::read and
 * parse into table(). Saving runs each text through refusalOf, then lines and linefile::write, and
 * only then replaces table(). replacementFor looks at the table alone, so it finds nothing until a
 * read or a save has filled it.
 */
#include "delivery/StrConv.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/LineFile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFileInfo>

namespace zv::strconv {

QList<Pair>& table()
{
    static QList<Pair> pairs;
    return pairs;
}

QString iniPath()
{
    // The user's copy; before the installation copy has made one, the
    // installed file is read.
    const QString user = files::resolve(files::join(paths::userDataDir(), QStringLiteral("IniFiles/") + fileName()));
    if (QFileInfo(user).isFile())
        return user;
    const QString installed = files::resolve(files::join(paths::programDir(), QStringLiteral("IniFiles/") + fileName()));
    // With neither file present the user's path comes back, so callers still have to test that it
    // exists, as Fn_ReadStrConvData does.
    return QFileInfo(installed).isFile() ? installed : user;
}

QList<Pair> parse(const QString& text)
{
    return parse(linefile::split(text));
}

QList<Pair> parse(const QStringList& lines)
{
    QList<Pair> pairs;
    pairs.reserve(lines.size());
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(';'));
        // split returns at least one field even for an empty line, so at(0) is valid. "a;b;c"
        // gives the pair a and b.
        pairs.append({fields.at(0), fields.size() > 1 ? fields.at(1) : QString()});
    }
    return pairs;
}

QStringList lines(const QList<Pair>& pairs)
{
    QStringList out;
    out.reserve(pairs.size());
    for (const Pair& p : pairs)
        out << p.search + QLatin1Char(';') + p.replacement;
    return out;
}

QString format(const QList<Pair>& pairs)
{
    QString text;
    for (const QString& line : lines(pairs))
        text += line + QStringLiteral("\r\n");
    return text;
}

bool Fn_ReadStrConvData()
{
    const QString path = iniPath();
    if (!QFileInfo(path).isFile()) {
        showMessage(QString(), QStringLiteral("環境設定ﾌｧｲﾙ(") + fileName() + QStringLiteral(")がありません"),
                    MessageIcon::Warning);
        return false;
    }
    // A missing file has already returned and leaves the old table in place, whereas a failed read
    // from here on leaves it empty.
    table().clear();
    const linefile::Content content = linefile::read(path);
    if (!content.ok) {
        showMessage(QString(), path + QStringLiteral("を読み込めません。 53 (Fn_ReadStrConvData)"),
                    MessageIcon::Error);
        return false;
    }
    table() = parse(content.lines);
    return true;
}

QString refusalOf(const QString& text)
{
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("「;」と改行は使えません。");
    QString bad;
    if (!cp932::canEncode(text, &bad))
        return QStringLiteral("Shift_JISで表せない文字 '") + bad + QStringLiteral("' は使えません。");
    return QString();
}

bool Err_Fn_WriteStrConvData(const QList<Pair>& pairs)
{
    // Every pair is checked before the disk is touched, so one refused text stops the whole save.
    for (const Pair& p : pairs) {
        const QString refusal = refusalOf(p.search).isEmpty() ? refusalOf(p.replacement) : refusalOf(p.search);
        if (!refusal.isEmpty()) {
            showMessage(QString(), refusal + QStringLiteral(" 5 (Err_Fn_WriteStrConvData)"), MessageIcon::Error);
            return false;
        }
    }
    // Always written to the user's copy.
    const QString user = files::resolve(files::join(paths::userDataDir(), QStringLiteral("IniFiles/") + fileName()));
    QDir().mkpath(QFileInfo(user).absolutePath());
    const QString target = user;
    const files::WriteResult written = linefile::write(target, lines(pairs));
    if (!written.ok) {
        showMessage(QString(), written.error + QStringLiteral(" 75 (Err_Fn_WriteStrConvData)"), MessageIcon::Error);
        return false;
    }
    // Set only after the write succeeded, so that memory and file stay in step.
    table() = pairs;
    return true;
}

bool replacementFor(const QString& character, QString* replacement)
{
    // The first equal search text wins and later duplicates have no effect. Without a match the
    // output argument is left unchanged.
    for (const Pair& p : table()) {
        if (p.search == character) {
            *replacement = p.replacement;
            return true;
        }
    }
    return false;
}

} // namespace zv::strconv
