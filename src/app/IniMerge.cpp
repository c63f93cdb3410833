#include "app/IniMerge.h"

#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zv {
namespace {

struct Section {
    QString name;       // lower-cased section name; empty for the lines before the first header
    QString header;     // the header line as written (empty for the preamble)
    QStringList lines;  // non-empty lines below the header
};

bool isHeader(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        if (name)
            *name = t.mid(1, t.size() - 2).trimmed().toLower();
        return true;
    }
    return false;
}

// The key a line is addressed by, lower-cased; empty for comments and
// lines without a key.
QString lineKey(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return {};
    int eq = t.indexOf(QLatin1Char('='));
    if (eq > 0)
        return QStringLiteral("=") + t.left(eq).trimmed().toLower();
    int comma = t.indexOf(QLatin1Char(','));
    if (comma > 0)
        return QStringLiteral(",") + t.left(comma).trimmed().toLower();
    return {};
}

QList<Section> sections(const QStringList& lines)
{
    QList<Section> out;
    out.append(Section{});
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        QString name;
        if (isHeader(line, &name)) {
            int found = -1;
            for (int i = 1; i < out.size(); ++i) {
                if (out[i].name == name) {
                    found = i;
                    break;
                }
            }
            if (found < 0)
                out.append(Section{name, line, {}});
            // A repeated header continues the earlier section.
            continue;
        }
        // Lines go to the most recently opened section.
        out.last().lines << line;
    }
    return out;
}

} // namespace

QStringList splitTextLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList mergeIniLines(const QStringList& installed, const QStringList& user)
{
    const QList<Section> inst = sections(installed);
    QList<Section> usr = sections(user);
    QList<QVector<bool>> used;
    for (const Section& s : usr)
        used.append(QVector<bool>(s.lines.size(), false));

    auto findUserSection = [&](const QString& name) -> int {
        for (int i = 1; i < usr.size(); ++i) {
            if (usr[i].name == name)
                return i;
        }
        return -1;
    };

    QStringList out;
    QVector<bool> userSectionDone(usr.size(), false);
    for (int si = 0; si < inst.size(); ++si) {
        const Section& s = inst[si];
        const int ui = si == 0 ? 0 : findUserSection(s.name);
        if (si > 0)
            out << (ui > 0 ? usr[ui].header : s.header);
        for (const QString& line : s.lines) {
            QString chosen = line;
            if (ui >= 0) {
                const QString key = lineKey(line);
                for (int k = 0; k < usr[ui].lines.size(); ++k) {
                    if (used[ui][k])
                        continue;
                    const QString& ul = usr[ui].lines[k];
                    const bool same = key.isEmpty() ? ul == line : lineKey(ul) == key;
                    if (same) {
                        chosen = ul;
                        used[ui][k] = true;
                        break;
                    }
                }
            }
            out << chosen;
        }
        if (ui >= 0) {
            for (int k = 0; k < usr[ui].lines.size(); ++k) {
                if (!used[ui][k]) {
                    out << usr[ui].lines[k];
                    used[ui][k] = true;
                }
            }
            userSectionDone[ui] = true;
        }
    }
    for (int ui = 0; ui < usr.size(); ++ui) {
        if (userSectionDone[ui])
            continue;
        if (ui > 0)
            out << usr[ui].header;
        for (const QString& line : usr[ui].lines)
            out << line;
    }
    // A user line that repeats an installed line word for word is written once.
    QStringList dedup;
    QString section;
    QSet<QString> seen;
    for (const QString& line : out) {
        QString name;
        if (isHeader(line, &name)) {
            section = name;
            dedup << line;
            continue;
        }
        const QString id = section + QLatin1Char('\n') + line;
        if (seen.contains(id))
            continue;
        seen.insert(id);
        dedup << line;
    }
    return dedup;
}

bool mergeIniFile(const QString& installedPath, const QString& userPath, QString* error)
{
    bool ok = false;
    const QByteArray instBytes = files::readAll(installedPath, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("ファイル:%1が読み込めません").arg(installedPath);
        return false;
    }
    QByteArray userBytes;
    if (QFileInfo::exists(userPath))
        userBytes = files::readAll(userPath);
    const QByteArray eol = instBytes.contains("\r\n") || !instBytes.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
    const QStringList merged = mergeIniLines(splitTextLines(cp932::decode(instBytes)),
                                             splitTextLines(cp932::decode(userBytes)));
    QByteArray data;
    for (const QString& line : merged)
        data += cp932::encodeLossy(line) + eol;
    QDir().mkpath(QFileInfo(userPath).absolutePath());
    const files::WriteResult w = files::writeAtomic(userPath, data);
    if (!w.ok && error)
        *error = w.error;
    return w.ok;
}

} // namespace zv
