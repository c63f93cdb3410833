/*
 * Lets the user pick an album, a destination and a way of splitting, and leaves the backup itself
 * to BackupWindowCore. Data flows both ways: refresh() shows the core's file, sizes and readiness,
 * while controlsToCore() copies the choices into the core just before a start. methodChanged()
 * only adapts which controls can be used. The constructor does not call refresh(), so whoever
 * opens the window does so after giving the core its album.
 */
#include "ui/BackupDialog.h"

#include "ui/DriveFolderChooser.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zv::ui {

using backup::BackupWindowCore;

BackupDialog::BackupDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackUp"));
    setWindowTitle(QStringLiteral("アルバム　バックアップ"));
    // The default chooser; setChooseFile() replaces it, and browse() calls whichever is set.
    m_chooseFile = [this](const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };
    auto* layout = new QVBoxLayout(this);

    auto* albumRow = new QHBoxLayout;
    albumRow->addWidget(new QLabel(QStringLiteral("アルバムファイル"), this));
    m_album = new QLineEdit(this);
    m_album->setObjectName(QStringLiteral("txtAlbum"));
    // Read-only, so the path changes only through refresh() and always shows what the core holds.
    m_album->setReadOnly(true);
    albumRow->addWidget(m_album, 1);
    auto* browseButton = new QPushButton(QStringLiteral("参照"), this);
    browseButton->setObjectName(QStringLiteral("cmdRef"));
    albumRow->addWidget(browseButton);
    layout->addLayout(albumRow);

    m_chooser = new DriveFolderChooser(this);
    layout->addWidget(m_chooser, 1);
    m_albumSize = new QLabel(this);
    m_albumSize->setObjectName(QStringLiteral("lblAlbumSize"));
    m_freeSpace = new QLabel(this);
    m_freeSpace->setObjectName(QStringLiteral("lblFreeSpace"));
    layout->addWidget(m_albumSize);
    layout->addWidget(m_freeSpace);

    auto* method = new QGroupBox(QStringLiteral("バックアップ方法の設定"), this);
    auto* grid = new QGridLayout(method);
    m_onePiece = new QRadioButton(QStringLiteral("　一括"), method);
    m_byMedia = new QRadioButton(QStringLiteral("　メディア容量で分割"), method);
    m_bySize = new QRadioButton(QStringLiteral("　指定容量で分割"), method);
    m_onePiece->setObjectName(QStringLiteral("optAll"));
    m_byMedia->setObjectName(QStringLiteral("optMedia"));
    m_bySize->setObjectName(QStringLiteral("optSize"));
    m_onePiece->setChecked(true);
    m_media = new QComboBox(method);
    m_media->setObjectName(QStringLiteral("cboMedia"));
    // The entries keep the order of the core's list, because controlsToCore() hands back only the
    // index.
    m_media->addItems(m_core.mediaList());
    m_size = new QLineEdit(method);
    m_size->setObjectName(QStringLiteral("txtSize"));
    grid->addWidget(m_onePiece, 0, 0);
    grid->addWidget(m_byMedia, 1, 0);
    grid->addWidget(m_media, 1, 1);
    grid->addWidget(m_bySize, 2, 0);
    grid->addWidget(m_size, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("MB"), method), 2, 2);
    // All five radio buttons share one parent, and Qt would make them a single exclusive set. The
    // two button groups keep the method and the target as separate choices.
    auto* methods = new QButtonGroup(method);
    methods->addButton(m_onePiece);
    methods->addButton(m_byMedia);
    methods->addButton(m_bySize);
    m_oneFolder = new QRadioButton(QStringLiteral("指定したフォルダに一括で作成"), method);
    m_mediumByMedium = new QRadioButton(QStringLiteral("メディアごとにバックアップデータを作成"), method);
    m_oneFolder->setObjectName(QStringLiteral("optFolder"));
    m_mediumByMedium->setObjectName(QStringLiteral("optDrive"));
    m_oneFolder->setChecked(true);
    auto* targets = new QButtonGroup(method);
    targets->addButton(m_oneFolder);
    targets->addButton(m_mediumByMedium);
    grid->addWidget(m_oneFolder, 3, 0, 1, 3);
    grid->addWidget(m_mediumByMedium, 4, 0, 1, 3);
    layout->addWidget(method);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_start = new QPushButton(QStringLiteral("バックアップ"), this);
    m_start->setObjectName(QStringLiteral("cmdBackUp"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_start);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(browseButton, &QPushButton::clicked, this, &BackupDialog::browse);
    connect(m_start, &QPushButton::clicked, this, &BackupDialog::startBackup);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Switching within a group toggles two buttons, so methodChanged() runs twice. It derives
    // everything from the current button states, so the last run leaves the right result.
    for (QRadioButton* b : {m_onePiece, m_byMedia, m_bySize, m_oneFolder, m_mediumByMedium})
        connect(b, &QRadioButton::toggled, this, &BackupDialog::methodChanged);
    connect(m_chooser, &DriveFolderChooser::folderChanged, this, [this] { refresh(); });
    // The defaults were checked before the signals were connected, so the first enabling has to be
    // done by hand.
    methodChanged();
    resize(520, 620);
}

// The destination goes into the core before the texts and canStart() are asked for, so that they
// answer for the folder now chosen.
void BackupDialog::refresh()
{
    m_album->setText(m_core.albumFile());
    m_core.destination = m_chooser->folder();
    m_albumSize->setText(m_core.albumSizeText());
    m_freeSpace->setText(m_core.freeSpaceText());
    m_start->setEnabled(m_core.canStart());
}

// Derives the usable controls from the checked buttons. With m_bySize checked, for example, the
// size field and both target buttons are enabled and the media list is disabled. The chooser is
// limited to drives only when a split method and m_mediumByMedium are both checked; a target left
// checked under m_onePiece does not count.
void BackupDialog::methodChanged()
{
    const bool split = !m_onePiece->isChecked();
    m_media->setEnabled(m_byMedia->isChecked());
    m_size->setEnabled(m_bySize->isChecked());
    m_oneFolder->setEnabled(split);
    m_mediumByMedium->setEnabled(split);
    m_chooser->setDriveOnly(split && m_mediumByMedium->isChecked());
}

void BackupDialog::browse()
{
    const QString chosen = m_chooseFile(QStringLiteral("アルバムファイルの選択"),
                                        QStringLiteral("アルバムファイル(*.csa *.csb)"));
    // Cancelling keeps the album chosen before.
    if (chosen.isEmpty())
        return;
    m_core.chooseAlbum(chosen);
    refresh();
}

void BackupDialog::controlsToCore()
{
    // Read again although refresh() also sets it, so a start does not depend on an earlier
    // refresh.
    m_core.destination = m_chooser->folder();
    m_core.method = m_onePiece->isChecked() ? BackupWindowCore::Method::OnePiece
                    : m_byMedia->isChecked() ? BackupWindowCore::Method::MediaCapacity
                                             : BackupWindowCore::Method::GivenSize;
    m_core.mediaIndex = m_media->currentIndex();
    // Passed on as typed; the field has no validator, so the core receives the raw text.
    m_core.sizeText = m_size->text();
    // Also copied for OnePiece, where the disabled buttons keep their last choice.
    m_core.splitTarget = m_mediumByMedium->isChecked() ? BackupWindowCore::SplitTarget::MediumByMedium
                                                       : BackupWindowCore::SplitTarget::OneFolder;
}

// The core must have the choices before start(). The refresh afterwards runs on success and
// failure alike, since the sizes and canStart() may have changed.
bool BackupDialog::startBackup()
{
    controlsToCore();
    const bool done = m_core.start();
    refresh();
    return done;
}

} // namespace zv::ui
