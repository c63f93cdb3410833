/*
 * Builds the export window in code and carries values between its widgets and m_core, which
 * decides what is visible, whether OK is possible and how a run ends. The setters write to the
 * core first and then refresh the widgets from it, since the core's answers depend on the mode and
 * album just set. In the other direction controlsToCore copies the user's choices right before the
 * core runs. The OK button needs two things at once: the core's okEnabled and m_folderFits, the
 * drive test cached by folderChanged.
 */
#include "ui/AlbumExportXML.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {
// The starting values of the folder box and of three check boxes come from m_core's defaults. The
// data check and style sheet boxes get theirs later in setIsAllAlbum, which copies them from the
// core after the mode is set.
AlbumExportXML::AlbumExportXML(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(AlbumExportXmlCore::caption());
    setModal(true);

    // the output folder
    m_folder = new QLineEdit(m_core.chosenFolder, this);
    m_folder->setObjectName(QStringLiteral("folder"));
    auto* browse = new QPushButton(QStringLiteral("参照..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("出力先"), this));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    m_createFolder = new QCheckBox(QStringLiteral("フォルダ作成"), this);
    m_createFolder->setObjectName(QStringLiteral("createFolder"));
    m_createFolder->setChecked(m_core.createFolder);
    m_folderName = new QLineEdit(this);
    m_folderName->setObjectName(QStringLiteral("folderName"));
    auto* createRow = new QHBoxLayout;
    createRow->addWidget(m_createFolder);
    createRow->addWidget(m_folderName, 1);

    // the classification folder of the folder mode
    m_targetFrame = new QGroupBox(QStringLiteral("現在選択されているフォルダ"), this);
    m_targetFrame->setObjectName(QStringLiteral("targetFrame"));
    m_targetText = new QLineEdit(m_targetFrame);
    m_targetText->setReadOnly(true);
    (new QVBoxLayout(m_targetFrame))->addWidget(m_targetText);

    // which photos
    m_optionFrame = new QGroupBox(QStringLiteral("電子納品データ出力対象選択"), this);
    m_optionFrame->setObjectName(QStringLiteral("optionFrame"));
    auto* optionLayout = new QVBoxLayout(m_optionFrame);
    auto* options = new QButtonGroup(this);
    // The radio texts stay empty here because they depend on the mode; layOut fills them from the
    // core. The index is also the meaning: controlsToCore treats button 1 as "not only the marked
    // photos".
    for (int i = 0; i < 2; ++i) {
        m_option[i] = new QRadioButton(m_optionFrame);
        m_option[i]->setObjectName(QStringLiteral("option%1").arg(i));
        options->addButton(m_option[i], i);
        optionLayout->addWidget(m_option[i]);
    }
    m_option[0]->setChecked(true);

    // splitting over media
    auto* splitFrame = new QGroupBox(this);
    auto* splitLayout = new QGridLayout(splitFrame);
    m_splitMedia = new QRadioButton(QStringLiteral("メディア容量で分割"), splitFrame);
    m_splitSize = new QRadioButton(QStringLiteral("指定容量で分割"), splitFrame);
    m_splitNone = new QRadioButton(QStringLiteral("分割しない"), splitFrame);
    m_splitMedia->setObjectName(QStringLiteral("splitMedia"));
    m_splitSize->setObjectName(QStringLiteral("splitSize"));
    m_splitNone->setObjectName(QStringLiteral("splitNone"));
    m_splitNone->setChecked(true);
    m_media = new QComboBox(splitFrame);
    m_media->setObjectName(QStringLiteral("media"));
    m_size = new QLineEdit(splitFrame);
    m_size->setObjectName(QStringLiteral("size"));
    splitLayout->addWidget(m_splitMedia, 0, 0);
    splitLayout->addWidget(m_media, 0, 1, 1, 2);
    splitLayout->addWidget(m_splitSize, 1, 0);
    splitLayout->addWidget(m_size, 1, 1);
    splitLayout->addWidget(new QLabel(QStringLiteral("MB"), splitFrame), 1, 2);
    splitLayout->addWidget(m_splitNone, 2, 0);

    m_dataCheck = new QCheckBox(QStringLiteral("データチェックをおこなう"), this);
    m_styleSheet = new QCheckBox(QStringLiteral("スタイルシートを使用する"), this);
    m_prettyPrint = new QCheckBox(QStringLiteral("管理ファイルを改行で整形"), this);
    m_softTagBlank = new QCheckBox(QStringLiteral("ｿﾌﾄﾒｰｶTAG 空欄にする"), this);
    m_dataCheck->setObjectName(QStringLiteral("dataCheck"));
    m_styleSheet->setObjectName(QStringLiteral("styleSheet"));
    m_prettyPrint->setObjectName(QStringLiteral("prettyPrint"));
    m_softTagBlank->setObjectName(QStringLiteral("softTagBlank"));
    m_prettyPrint->setChecked(m_core.prettyPrint);
    m_softTagBlank->setChecked(m_core.softTagBlank);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // hidden frames give their height back
    layout->addLayout(folderRow);
    layout->addLayout(createRow);
    layout->addWidget(m_targetFrame);
    layout->addWidget(m_optionFrame);
    layout->addWidget(splitFrame);
    layout->addWidget(m_dataCheck);
    layout->addWidget(m_styleSheet);
    layout->addWidget(m_prettyPrint);
    layout->addWidget(m_softTagBlank);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &AlbumExportXML::chooseFolder);
    connect(m_folder, &QLineEdit::editingFinished, this, &AlbumExportXML::folderChanged);
    // The name box takes part in the layout only while a new folder is wanted; layOut applies the
    // same rule for the starting state.
    connect(m_createFolder, &QCheckBox::toggled, this, [this](bool on) { m_folderName->setVisible(on); });
    // One click toggles two radios, so updateEnabled runs twice. It just reads the current state,
    // so the second run ends in the same result.
    for (QRadioButton* r : {m_splitMedia, m_splitSize, m_splitNone})
        connect(r, &QRadioButton::toggled, this, &AlbumExportXML::updateEnabled);
    connect(m_okButton, &QPushButton::clicked, this, &AlbumExportXML::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Gives the dialog a consistent state before any setter has run. setIsAllAlbum calls layOut
    // again once the mode is known.
    layOut();
    updateEnabled();
}

AlbumExportXML::~AlbumExportXML() = default;

// Does not touch the visibility of the frame around the path: that is decided in layOut, which
// runs from setIsAllAlbum.
void AlbumExportXML::setTargetFolder(const QString& folderPath)
{
    m_core.setTargetFolder(folderPath);
    m_targetText->setText(folderPath);
}

// The core must have the album before mediaList is read and before the drive test is repeated for
// the folder already in the box.
void AlbumExportXML::setAlbum(Album* album)
{
    m_core.setAlbum(album);
    m_media->clear();
    m_media->addItems(m_core.mediaList());
    // An empty media list leaves the combo box without a selection (index -1); controlsToCore
    // turns that into 0.
    m_media->setCurrentIndex(m_core.mediaList().isEmpty() ? -1 : 0);
    // A split choice made for an earlier album is dropped.
    m_splitNone->setChecked(true);
    folderChanged();
}

// The two check boxes are read back after the core has taken the mode, so they show the values the
// core holds for it.
void AlbumExportXML::setIsAllAlbum(bool isAllAlbum)
{
    m_core.setIsAllAlbum(isAllAlbum);
    m_dataCheck->setChecked(m_core.dataCheck);
    m_styleSheet->setChecked(m_core.styleSheet);
    layOut();
}

// Applies the core's mode to the window. The frames are shown or hidden before adjustSize, so the
// new size is computed from what is really visible.
void AlbumExportXML::layOut()
{
    m_folderName->setVisible(m_createFolder->isChecked());
    m_targetFrame->setVisible(m_core.targetFrameVisible());
    m_optionFrame->setVisible(m_core.optionFrameVisible());
    for (int i = 0; i < 2; ++i) {
        m_option[i]->setText(m_core.optionText(i));
        m_option[i]->setToolTip(m_core.optionToolTip(i));
    }
    m_styleSheet->setVisible(m_core.styleSheetOptionVisible());
    adjustSize();
}

// setText does not emit editingFinished, so folderChanged is called by hand; without it OK would
// keep the result for the previous folder. A cancelled dialog returns an empty path and changes
// nothing.
void AlbumExportXML::chooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), m_folder->text());
    if (chosen.isEmpty())
        return;
    m_folder->setText(chosen);
    folderChanged();
}

// Keeps the drive test in m_folderFits, so that toggling a split radio does not repeat it. The
// path is trimmed as in controlsToCore, so the folder tested is the folder exported to.
void AlbumExportXML::folderChanged()
{
    m_folderFits = m_core.fitsOnDrive(m_folder->text().trimmed());
    updateEnabled();
}

// The combo box and the size box follow their own radio; with "no split" both are disabled, but
// their contents stay and are still copied to the core.
void AlbumExportXML::updateEnabled()
{
    m_media->setEnabled(m_splitMedia->isChecked());
    m_size->setEnabled(m_splitSize->isChecked());
    m_okButton->setEnabled(m_core.okEnabled() && m_folderFits);
}

void AlbumExportXML::controlsToCore()
{
    m_core.chosenFolder = m_folder->text().trimmed();
    m_core.createFolder = m_createFolder->isChecked();
    m_core.newFolderName = m_folderName->text();
    // Anything but a checked second option means marked photos only.
    m_core.onlyMarked = !m_option[1]->isChecked();
    if (m_splitMedia->isChecked())
        m_core.split = AlbumExportXmlCore::Split::Media;
    else if (m_splitSize->isChecked())
        m_core.split = AlbumExportXmlCore::Split::Size;
    else
        m_core.split = AlbumExportXmlCore::Split::None;
    // A combo box without a selection reports -1; the core gets 0 instead.
    m_core.mediaIndex = std::max(0, m_media->currentIndex());
    m_core.sizeText = m_size->text();
    m_core.dataCheck = m_dataCheck->isChecked();
    m_core.styleSheet = m_styleSheet->isChecked();
    m_core.prettyPrint = m_prettyPrint->isChecked();
    m_core.softTagBlank = m_softTagBlank->isChecked();
}

// Can be called from outside the button, so the enabled state is tested here as well and a call
// that the button would not allow does nothing.
void AlbumExportXML::ok()
{
    if (!m_okButton->isEnabled())
        return;
    controlsToCore();
    // Override cursors are stacked, so this call and the restore after the core's run must stay
    // paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lastResult = m_core.ok();
    QApplication::restoreOverrideCursor();
    // Stay returns with the dialog still open and the status text left as it is. Closed and Failed
    // both end as a rejected dialog; a caller tells them apart with lastResult.
    switch (m_lastResult) {
    case AlbumExportXmlCore::OkResult::Stay:
        return;
    case AlbumExportXmlCore::OkResult::Succeeded:
        accept();
        break;
    case AlbumExportXmlCore::OkResult::Closed:
    case AlbumExportXmlCore::OkResult::Failed:
        reject();
        break;
    }
    // The status hook is optional. After a run that ended the dialog, an empty text clears what
    // was reported during the export.
    if (m_core.status)
        m_core.status(QString());
}

} // namespace zv
