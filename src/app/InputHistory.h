#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The program-wide input history ("オートコンプリート"): distinct texts the
// user entered into item fields, most recently chosen first. Entries are
// their own keys and compare without regard to letter case. Kept in
// "usedData.dat" of the user data folder (CP932, CR LF, one entry a line).
class InputHistory {
public:
    static constexpr int kMaxEntries = 500;
    // Height of the drop-down list in text lines when it holds many entries.
    static constexpr int kMaxDropDownLines = 13;

    static QString fileName() { return QStringLiteral("usedData.dat"); }

    // Replaces the list by the file's lines in order; a missing or unreadable
    // file leaves the list empty, a line repeating an earlier entry, or one
    // whose bytes are not CP932, is skipped.
    void load(const QString& path);

    // Writes the list, replacing the file. On failure shows
    // "usedData.dat更新エラー　" + error text + " " + number and returns false.
    bool save(const QString& path) const;

    // Asks "入力履歴をクリアします。よろしいですか？"; on Yes empties the file and
    // the list. Returns true when cleared.
    bool clear(const QString& path);

    // The entries to offer under a field holding `fieldText`: those starting,
    // with letter case, with the text without its trailing blanks; in list
    // order. An empty text offers every entry.
    QStringList offer(const QString& fieldText) const;

    // Lines of the drop-down list for `count` offered entries.
    static int dropDownLines(int count) { return count < kMaxDropDownLines ? count + 1 : kMaxDropDownLines; }

    // Moves (or inserts) the text to the front; the list keeps at most
    // kMaxEntries entries, dropping the last. Empty texts and texts of
    // several lines are ignored; a text holding a character CP932 lacks (the
    // history file could not hold it) is refused with a warning. True when
    // the text is at the front.
    bool choose(const QString& text);

    const QStringList& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    int indexOf(const QString& text) const;
    void reset() { m_entries.clear(); }

private:
    QStringList m_entries;
};

} // namespace zv
