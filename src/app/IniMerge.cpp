/*
 * Merges two INI documents into one byte string and, at file level, writes the result over the
 * user's file. sections() groups the lines of both sides, lineKey() decides which lines stand for
 * the same setting, and mergeIni() walks the installed groups and swaps in matching user lines.
 * Leftover user lines and sections come after, then a last pass drops repeats and adds line ends.
 * Flags on user lines and sections record what is already placed, so the steps depend on their
 * order.
 */
#include "app/IniMerge.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zv {
namespace {

using Kind = IniDocument::Kind;

struct Section {
    QString name;      // folded section name; empty for the lines before the first header
    int header = -1;   // line of the header (-1 for the preamble)
    QList<int> lines;  // non-blank lines below the header
};

QList<Section> sections(const IniDocument& doc)
{
    QList<Section> out;
    // Index 0 is the preamble even when it holds no lines; find() and mergeIni() rely on that.
    out.append(Section{});
    for (int i = 0; i < doc.lineCount(); ++i) {
        if (doc.lineIsBlank(i))
            continue;
        if (doc.lineKind(i) == Kind::Section) {
            const QString name = doc.lineName(i).toCaseFolded();
            bool known = false;
            for (int s = 1; s < out.size() && !known; ++s)
                known = out[s].name == name;
            // A repeated header continues the earlier section.
            if (!known)
                out.append(Section{name, i, {}});
            continue;
        }
        // Lines go to the most recently opened section.
        out.last().lines << i;
    }
    return out;
}

// The key a line is addressed by, folded; empty for comments and lines
// without a key.
QString lineKey(const IniDocument& doc, int line)
{
    if (doc.lineKind(line) != Kind::Entry)
        return {};
    const QString& name = doc.lineName(line);
    if (name.isEmpty())
        return {};
    // The leading '=' or ',' keeps the two kinds of key apart: "Pen=1" gives "=pen" and the list
    // line "Pen,1" gives ",pen", so neither can replace the other.
    if (doc.lineBytes(line).contains('='))
        return QLatin1Char('=') + name.toCaseFolded();
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma > 0)
        return QLatin1Char(',') + IniDocument::trimmed(name.left(comma)).toCaseFolded();
    return {};
}

// One side of the merge: the document and its sections.
struct Side {
    const IniDocument& doc;
    QList<Section> sections;

    // Expects a folded name. The search starts at 1, so the preamble is never found by name; -1
    // means the section is absent.
    int find(const QString& name) const
    {
        for (int i = 1; i < sections.size(); ++i) {
            if (sections[i].name == name)
                return i;
        }
        return -1;
    }
};

// One merged line: its section's folded name and its bytes.
struct OutLine {
    QString section;
    QByteArray bytes;
    bool header = false;
};

} // namespace

QByteArray mergeIni(const IniDocument& installed, const IniDocument& user)
{
    const Side inst{installed, sections(installed)};
    const Side usr{user, sections(user)};
    // One flag per user line, laid out like usr.sections. A line is taken once, so two installed
    // lines with the same key take the first and the second user line with that key in turn.
    QList<QVector<bool>> used;
    for (const Section& s : usr.sections)
        used.append(QVector<bool>(s.lines.size(), false));
    QVector<bool> userSectionDone(usr.sections.size(), false);

    QList<OutLine> out;
    auto put = [&](const QString& section, const QByteArray& bytes) { out.append({section, bytes, false}); };
    auto putHeader = [&](const QByteArray& bytes) { out.append({QString(), bytes, true}); };
    // Installed [S] a=1, b=2 and user [s] b=9, c=3 give [s], a=1, b=9, c=3: the header and b come
    // from the user, a from the installed file, and c follows as a leftover.
    for (int si = 0; si < inst.sections.size(); ++si) {
        const Section& s = inst.sections[si];
        const int ui = si == 0 ? 0 : usr.find(s.name);
        if (si > 0)
            putHeader(ui > 0 ? user.lineBytes(usr.sections[ui].header) : installed.lineBytes(s.header));
        for (int line : s.lines) {
            QByteArray chosen = installed.lineBytes(line);
            if (ui >= 0) {
                const QString key = lineKey(installed, line);
                const Section& u = usr.sections[ui];
                for (int k = 0; k < u.lines.size(); ++k) {
                    if (used[ui][k])
                        continue;
                    // Without a key, only identical bytes match; the user's copy is then marked as
                    // used and is not added again as a leftover.
                    const bool same = key.isEmpty() ? user.lineBytes(u.lines[k]) == chosen
                                                    : lineKey(user, u.lines[k]) == key;
                    if (same) {
                        chosen = user.lineBytes(u.lines[k]);
                        used[ui][k] = true;
                        break;
                    }
                }
            }
            put(s.name, chosen);
        }
        if (ui >= 0) {
            const Section& u = usr.sections[ui];
            for (int k = 0; k < u.lines.size(); ++k) {
                if (!used[ui][k]) {
                    put(s.name, user.lineBytes(u.lines[k]));
                    used[ui][k] = true;
                }
            }
            userSectionDone[ui] = true;
        }
    }
    for (int ui = 0; ui < usr.sections.size(); ++ui) {
        // The user's preamble is already done here, because the installed side has an index 0 too.
        // What remains are sections the installed file lacks.
        if (userSectionDone[ui])
            continue;
        const Section& u = usr.sections[ui];
        if (ui > 0)
            putHeader(user.lineBytes(u.header));
        for (int line : u.lines)
            put(u.name, user.lineBytes(line));
    }

    // A user line that repeats an installed line byte for byte is written once.
    const QByteArray eol = installed.lineEnd();
    QByteArray bytes;
    QSet<QPair<QString, QByteArray>> seen;
    for (const OutLine& line : out) {
        if (!line.header) {
            // The folded section is part of the identity, so the same line may stand in two
            // different sections.
            const QPair<QString, QByteArray> id{line.section, line.bytes};
            if (seen.contains(id))
                continue;
            seen.insert(id);
        }
        bytes += line.bytes;
        bytes += eol;
    }
    return bytes;
}

bool mergeIniFile(const QString& installedPath, const QString& userPath, QString* error)
{
    // The installed file is loaded first, so the user's file is not touched when that fails.
    bool read = false;
    const IniDocument installed = IniDocument::load(installedPath, &read);
    if (!read) {
        if (error)
            *error = QStringLiteral("ファイル:%1が読み込めません").arg(installedPath);
        return false;
    }
    IniDocument user;
    if (!IniDocument::loadForChange(userPath, &user, error))
        return false;
    const QString target = files::resolve(userPath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    const files::WriteResult w = files::writeAtomic(target, mergeIni(installed, user));
    if (!w.ok && error)
        *error = w.error;
    return w.ok;
}

} // namespace zv
