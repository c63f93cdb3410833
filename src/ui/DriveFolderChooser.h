#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace zv::ui {

// A drive list over a folder tree of the chosen drive, with the chosen
// folder shown below them: the destination chooser of the backup and
// save-as windows. The drives are the mounted file systems.
class DriveFolderChooser : public QWidget {
    Q_OBJECT
public:
    explicit DriveFolderChooser(QWidget* parent = nullptr);

    // The chosen folder (the drive's root until a folder is chosen).
    QString folder() const { return m_folder; }
    QString drive() const;
    // Chooses a folder (and its drive); the tree shows it.
    void setFolder(const QString& folder);
    // Hides the tree: only the drive is chosen (the folder is its root).
    void setDriveOnly(bool driveOnly);

signals:
    void folderChanged(const QString& folder);
    void driveChanged(const QString& drive);

private:
    void driveChosen(int index);
    void choose(const QString& folder);

    QComboBox* m_drives = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_model = nullptr;
    QLabel* m_chosen = nullptr;
    QString m_folder;
    bool m_driveOnly = false;
};

} // namespace zv::ui
