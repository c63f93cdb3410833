#include "delivery/AlbumPersisterXml.h"

#include "delivery/ExplanationFiles.h"
#include "delivery/StandardCatalogue.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

namespace {

AlbumPersisterXml::ManagementFilesWriter& managementWriter()
{
    static AlbumPersisterXml::ManagementFilesWriter writer;
    return writer;
}

bool holdsPhotoFolder(const QString& folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries) {
        if (e.compare(QLatin1String("Photo"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

AlbumPersisterXml::AlbumPersisterXml() = default;
AlbumPersisterXml::~AlbumPersisterXml() = default;

void AlbumPersisterXml::setManagementFilesWriter(ManagementFilesWriter writer)
{
    managementWriter() = std::move(writer);
}

bool AlbumPersisterXml::openAlbum(Album&)
{
    return false;
}

bool AlbumPersisterXml::saveAlbum(Album& album)
{
    try {
        m_xmlText.clear();
        if (holdsPhotoFolder(m_output)) {
            showMessage(QStringLiteral("XML作成エラー"),
                        QStringLiteral("作成先にPhotoフォルダが存在します。\r別のフォルダを指定してください。"),
                        MessageIcon::Error);
            return false;
        }
        m_image = DeliveryImage(m_output, m_limit);
        QString error;
        if (m_image.AllocateDiskFolder(QString(), QString(), 0, &error).isEmpty())
            throw std::runtime_error(error.toStdString());

        const QString standard = ResolveStandardName(album.TemplateName());
        const ExplanationFileNames names = explanationFileNames();
        MakeImageSetting setting;
        QString combined;
        if (!names.photo.isEmpty()) {
            const ExplanationSettings read = GetMakeImageSetting(names.photo, names.works);
            setting = read.photo;
            combined = read.combinedStandard;
        } else {
            setting = BuiltInMakeImageSetting(standard);
        }

        const PhotoXmlWriterKind kind = writerFor(standard);
        if (kind == PhotoXmlWriterKind::None)
            return false;
        PhotoXmlWriter writer(album, m_image, m_options, setting, kind);
        writer.setCombinedStandard(combined);
        writer.setStyleSheetName(StyleSheetFor(album.TemplateName()));
        const bool ok = writer.write();
        m_xmlText = writer.xmlText();

        if (ok && !names.works.isEmpty() && files::isPlainName(names.works)
            && QFileInfo(explanationFilePath(names.works)).isFile() && managementWriter()) {
            managementWriter()(album, m_image, names.works);
        }
        return ok;
    } catch (const std::exception& e) {
        showMessage(QString(),
                    QStringLiteral("XML作成エラー [AlbumPersister_saveAlbum] (") + QString::fromUtf8(e.what())
                        + QLatin1Char(')'),
                    MessageIcon::Warning);
        return false;
    }
}

} // namespace zv
