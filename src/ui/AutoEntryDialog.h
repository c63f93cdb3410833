#pragma once

#include "editing/AutoEntrySettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QTableWidget;

namespace zv::ui {

// "フォルダ名自動入力設定": for each photo item the folder level whose name it
// takes, and whether a photo moved between folders gets its items
// overwritten. "設定" stores them with the album's partial save.
class AutoEntryDialog : public QDialog {
    Q_OBJECT
public:
    AutoEntryDialog(Album& album, std::function<bool()> save, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QCheckBox* overwriteBox() const { return m_overwrite; }
    // The rows as the grid shows them.
    QList<AutoEntrySettings::Row> shownRows() const;
    // Chooses a level in the row of that caption.
    bool setLevel(const QString& caption, int level);
    // "設定"
    bool apply();

private:
    AutoEntrySettings m_settings;
    std::function<bool()> m_save;
    QList<AutoEntrySettings::Row> m_rows;
    QTableWidget* m_table = nullptr;
    QCheckBox* m_overwrite = nullptr;
};

} // namespace zv::ui
