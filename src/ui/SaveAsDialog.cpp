/*
 * Builds a dialog that proposes the folder and base name of an open album and turns what the user
 * leaves there into one file path. A folder change in the chooser runs refresh, which rewrites the
 * free space label. The save button closes the dialog with an accepted result just when the typed
 * name passes isPlainName. The path itself is not stored: newAlbumFile puts it together from the
 * live widgets, so the caller has to ask while the dialog object exists.
 */
#include "ui/SaveAsDialog.h"

#include "backup/BackupWindowCore.h"
#include "platform/DiskSpace.h"
#include "platform/Files.h"
#include "ui/DriveFolderChooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::ui {

SaveAsDialog::SaveAsDialog(const QString& albumFile, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveAs"));
    setWindowTitle(QStringLiteral("名前を付けてアルバムの保存"));
    const QFileInfo album(albumFile);
    // suffix() and completeBaseName() both split at the last dot, so "trip.2.abc" gives the fixed
    // label ".abc" and the editable name "trip.2".
    m_extension = QLatin1Char('.') + album.suffix();
    auto* layout = new QVBoxLayout(this);
    auto* place = new QGroupBox(QStringLiteral("保存先の設定"), this);
    auto* placeLayout = new QVBoxLayout(place);
    m_chooser = new DriveFolderChooser(place);
    placeLayout->addWidget(m_chooser);
    layout->addWidget(place, 1);
    m_freeSpace = new QLabel(this);
    m_freeSpace->setObjectName(QStringLiteral("lblFreeSpace"));
    layout->addWidget(m_freeSpace);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("アルバムファイル"), this));
    m_name = new QLineEdit(album.completeBaseName(), this);
    m_name->setObjectName(QStringLiteral("txtAlbum"));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(new QLabel(m_extension, this));
    layout->addLayout(nameRow);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdSave"));
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdCancel"));
    // A refused name leaves the dialog open with its text untouched and shows no message.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (files::isPlainName(m_name->text().trimmed()))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Connected before setFolder, so that a folderChanged raised by that call already reaches
    // refresh and fills the label.
    connect(m_chooser, &DriveFolderChooser::folderChanged, this, &SaveAsDialog::refresh);
    m_chooser->setFolder(album.absolutePath());
    resize(480, 520);
}

void SaveAsDialog::refresh()
{
    m_freeSpace->setText(QStringLiteral("ドライブ空き容量：　")
                         + backup::BackupWindowCore::megabytes(files::freeSpace(m_chooser->folder()))
                         + QStringLiteral(" MB"));
}

QString SaveAsDialog::newAlbumFile() const
{
    QString name = m_name->text().trimmed();
    // With the extension ".abc", "Trip" becomes "Trip.abc" and "Trip.old" becomes "Trip.old.abc",
    // while "Trip.ABC" stays as typed.
    if (!name.endsWith(m_extension, Qt::CaseInsensitive))
        name += m_extension;
    return QDir(m_chooser->folder()).filePath(name);
}

} // namespace zv::ui
