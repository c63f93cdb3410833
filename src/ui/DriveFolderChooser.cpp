/*
 * Lets the user pick a folder from a drive list and a folder tree. Choosing a drive makes it the
 * root of the tree and its root path the chosen folder. Tree clicks, drive changes and setFolder()
 * all end in choose(), which stores the folder, shows it in the label and emits folderChanged().
 */
#include "ui/DriveFolderChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace zv::ui {

DriveFolderChooser::DriveFolderChooser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("cboDrive"));
    QStringList roots;
    // Volumes that are not ready are left out, and a root path that is mounted more than once is
    // listed once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    const QString home = QDir::homePath();
    // The home folder goes to the front and so becomes the first choice, unless it is itself a
    // mount point already in the list.
    if (!roots.contains(home))
        roots.prepend(home);
    m_drives->addItems(roots);
    layout->addWidget(m_drives);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QString());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("dirTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    layout->addWidget(m_tree, 1);

    m_chosen = new QLabel(this);
    m_chosen->setObjectName(QStringLiteral("lblFolder"));
    layout->addWidget(m_chosen);

    connect(m_drives, &QComboBox::currentIndexChanged, this, &DriveFolderChooser::driveChosen);
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& index) { choose(m_model->filePath(index)); });
    // The list was filled before the signal was connected, so the first drive has to be chosen by
    // hand.
    driveChosen(m_drives->currentIndex());
}

QString DriveFolderChooser::drive() const
{
    return m_drives->currentText();
}

void DriveFolderChooser::driveChosen(int index)
{
    if (index < 0)
        return;
    const QString root = m_drives->itemText(index);
    m_tree->setRootIndex(m_model->index(root));
    emit driveChanged(root);
    choose(root);
}

void DriveFolderChooser::choose(const QString& folder)
{
    m_folder = folder;
    m_chosen->setText(QDir::toNativeSeparators(folder));
    emit folderChanged(folder);
}

void DriveFolderChooser::setFolder(const QString& folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    // The drive holding it: the longest root it begins with.
    int best = -1;
    // The added slash makes the match stop at folder names: with the roots "/" and "/home",
    // "/home/a" matches both and takes "/home", while "/home2" takes "/".
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemText(i);
        if ((path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
            && (best < 0 || root.size() > m_drives->itemText(best).size()))
            best = i;
    }
    if (best >= 0 && best != m_drives->currentIndex()) {
        // Unblocked, driveChosen() would run and report the drive's root as the folder before the
        // real one. Its other steps, the tree root and driveChanged(), are therefore done here.
        const QSignalBlocker block(m_drives);
        m_drives->setCurrentIndex(best);
        m_tree->setRootIndex(m_model->index(m_drives->itemText(best)));
        emit driveChanged(m_drives->itemText(best));
    }
    // A path the model does not know leaves the tree as it is, but is still chosen below.
    const QModelIndex index = m_model->index(path);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    choose(path);
}

void DriveFolderChooser::setDriveOnly(bool driveOnly)
{
    m_driveOnly = driveOnly;
    m_tree->setVisible(!driveOnly);
    // Turning this off again only shows the tree; the folder stays the one chosen last.
    if (driveOnly)
        choose(drive());
}

} // namespace zv::ui
