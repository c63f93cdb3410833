#pragma once

#include "backup/BackupWindowCore.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zv::ui {

class DriveFolderChooser;

// The backup window "アルバム　バックアップ": a view over BackupWindowCore.
class BackupDialog : public QDialog {
    Q_OBJECT
public:
    explicit BackupDialog(QWidget* parent = nullptr);

    backup::BackupWindowCore& core() { return m_core; }
    // Shows the core's album file and sizes (after setOpenAlbum).
    void refresh();
    // The open dialog of "参照" (title, filter); empty when cancelled.
    void setChooseFile(std::function<QString(const QString&, const QString&)> choose) { m_chooseFile = std::move(choose); }

    // The buttons, as the user presses them.
    void browse();
    bool startBackup();

    DriveFolderChooser* chooser() const { return m_chooser; }

private:
    void methodChanged();
    void controlsToCore();

    backup::BackupWindowCore m_core;
    std::function<QString(const QString&, const QString&)> m_chooseFile;
    QLineEdit* m_album = nullptr;
    DriveFolderChooser* m_chooser = nullptr;
    QLabel* m_albumSize = nullptr;
    QLabel* m_freeSpace = nullptr;
    QRadioButton* m_onePiece = nullptr;
    QRadioButton* m_byMedia = nullptr;
    QRadioButton* m_bySize = nullptr;
    QComboBox* m_media = nullptr;
    QLineEdit* m_size = nullptr;
    QRadioButton* m_oneFolder = nullptr;
    QRadioButton* m_mediumByMedium = nullptr;
    QPushButton* m_start = nullptr;
};

} // namespace zv::ui
