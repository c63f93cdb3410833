#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zv::ui {

class DriveFolderChooser;

// The save-as window: "保存先の設定" (drive and folder), the free space there,
// the album file name, "保存" and "キャンセル". It only chooses the new album
// file; the command saves and copies.
class SaveAsDialog : public QDialog {
    Q_OBJECT
public:
    // `albumFile` is the open album: its folder and name are proposed.
    explicit SaveAsDialog(const QString& albumFile, QWidget* parent = nullptr);

    // The new album file (folder + name, with the album's extension).
    QString newAlbumFile() const;
    DriveFolderChooser* chooser() const { return m_chooser; }
    QLineEdit* nameEdit() const { return m_name; }

private:
    void refresh();

    QString m_extension;
    DriveFolderChooser* m_chooser = nullptr;
    QLabel* m_freeSpace = nullptr;
    QLineEdit* m_name = nullptr;
};

} // namespace zv::ui
