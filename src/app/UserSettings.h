#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The per-user settings table: 15 texts kept in the settings store
// (application "qx18" + the branding's registry suffix, group "system").
// Other parts read and write them by index.
class UserSettings {
public:
    enum Index {
        FontBold = 0,
        FontItalic = 1,
        FontName = 2,
        FontSize = 3,
        AutoUpdate = 4,     // "自動ｱｯﾌﾟﾃﾞｰﾄ"
        Miseiri = 5,        // "1" hides the unsorted box
        SavePath = 6,       // default folder for new albums
        NohinPath = 7,      // default folder for delivery output
        OnlineCheck = 8,    // "1" hides the maker's news page in the start menu
        PhotoAuto = 9,      // "1" builds the folder tree from the master for a new album
        AutoComp = 10,      // input history offered while typing
        BackUp = 11,        // generation backups kept
        ErrCheck = 12,      // "0": a check result jump also opens the photo window
        PhotoZoom = 13,     // "1": the photo window button starts pressed
        ReportStyle = 14,
    };
    static constexpr int kCount = 15;

    UserSettings();

    static QString key(int index);
    static QString defaultValue(int index);

    // Reads every key: a stored non-empty text is taken, otherwise the
    // default is stored and used. Returns false when the store cannot be
    // read or written (the table then holds the defaults where needed).
    bool load();

    // Writes all 15 values; false when the store cannot be written.
    bool save() const;

    QString value(int index) const;
    void setValue(int index, const QString& value);
    bool isOn(int index) const { return value(index) == QLatin1String("1"); }

    // Writes one value into the table and the store.
    bool store(int index, const QString& value);

    // The program number ("ﾌﾟﾛｸﾞﾗﾑNo") of the same store: the stored text
    // when it is a 16-bit number, else 0; nothing is written back.
    static int readProgramNumber();

    // The user's documents folder (default of savepath and nohinpath).
    static QString documentsFolder();

private:
    QStringList m_values;
};

} // namespace zv
