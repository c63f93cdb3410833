#pragma once

#include "delivery/AlbumExportXmlCore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zv {

class Album;

// The export dialog "電子納品データ出力フォルダの選択": a window over
// AlbumExportXmlCore, which holds the mode, the choices and the steps of OK.
// The main window sets, in this order, setTargetFolder, setAlbum and
// setIsAllAlbum (which lays the dialog out for the mode), sets the core's
// hooks and shows it modally.
class AlbumExportXML : public QDialog {
    Q_OBJECT

public:
    explicit AlbumExportXML(QWidget* parent = nullptr);
    ~AlbumExportXML() override;

    void setTargetFolder(const QString& folderPath);
    void setAlbum(Album* album);
    void setIsAllAlbum(bool isAllAlbum);

    // The hooks (data check, album save, opening the folder, status text)
    // are set on the core.
    AlbumExportXmlCore& core() { return m_core; }
    // The result of the last OK.
    AlbumExportXmlCore::OkResult lastResult() const { return m_lastResult; }

    // Runs OK as the button does.
    void ok();

private:
    void chooseFolder();
    void folderChanged();
    void updateEnabled();
    void layOut();
    void controlsToCore();

    AlbumExportXmlCore m_core;
    AlbumExportXmlCore::OkResult m_lastResult = AlbumExportXmlCore::OkResult::Stay;
    bool m_folderFits = true;

    QLineEdit* m_folder = nullptr;
    QCheckBox* m_createFolder = nullptr;
    QLineEdit* m_folderName = nullptr;
    QGroupBox* m_targetFrame = nullptr;
    QLineEdit* m_targetText = nullptr;
    QGroupBox* m_optionFrame = nullptr;
    QRadioButton* m_option[2] = {nullptr, nullptr};
    QRadioButton* m_splitMedia = nullptr;
    QRadioButton* m_splitSize = nullptr;
    QRadioButton* m_splitNone = nullptr;
    QComboBox* m_media = nullptr;
    QLineEdit* m_size = nullptr;
    QCheckBox* m_dataCheck = nullptr;
    QCheckBox* m_styleSheet = nullptr;
    QCheckBox* m_prettyPrint = nullptr;
    QCheckBox* m_softTagBlank = nullptr;
    QPushButton* m_okButton = nullptr;
};

} // namespace zv
