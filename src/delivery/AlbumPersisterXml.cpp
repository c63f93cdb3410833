/*
 * Writes an album as a delivery image. saveAlbum allocates a disk folder, takes a plan from
 * planPhotoXml, runs PhotoXmlWriter on the image and then passes the same image to the management
 * files writer. Output folder, limit and options have to be set before the save. The management
 * files writer sits in one process-wide slot, so replacing it affects every persister.
 */
#include "delivery/AlbumPersisterXml.h"

#include "delivery/ExplanationFiles.h"
#include "delivery/ManagementFiles.h"
#include "delivery/StandardCatalogue.h"
#include "delivery/WorksExplanation.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"

#include <QFileInfo>

namespace zv {

namespace {

AlbumPersisterXml::ManagementFilesWriter& managementWriter()
{
    static AlbumPersisterXml::ManagementFilesWriter writer = &writeManagementFiles;
    return writer;
}

bool holdsPhotoFolder(const QString& folder)
{
    return QFileInfo(files::resolve(files::join(folder, QStringLiteral("Photo")))).isDir();
}

} // namespace

AlbumPersisterXml::AlbumPersisterXml() = default;
AlbumPersisterXml::~AlbumPersisterXml() = default;

void AlbumPersisterXml::setManagementFilesWriter(ManagementFilesWriter writer)
{
    // The slot is never left empty, so saveAlbum can call it without a test.
    managementWriter() = writer ? std::move(writer) : ManagementFilesWriter(&writeManagementFiles);
}

PhotoXmlPlan planPhotoXml(const Album& album)
{
    PhotoXmlPlan plan;
    plan.standard = ResolveStandardName(album.TemplateName());
    plan.names = explanationFileNames();
    // The album's own definition is used only when both names are empty; one name alone keeps the
    // process-wide definition.
    if (plan.names.photo.isEmpty() && plan.names.works.isEmpty()) {
        const AlbumStandard s = AlbumStandard::of(album);
        plan.names.photo = s.photoFile;
        plan.names.works = s.worksFile;
    }
    // With a works file but no photo file the built-in settings apply and combinedStandard stays
    // empty.
    if (!plan.names.photo.isEmpty()) {
        const ExplanationSettings read = GetMakeImageSetting(plan.names.photo, plan.names.works);
        plan.setting = read.photo;
        plan.combinedStandard = read.combinedStandard;
    } else {
        plan.setting = BuiltInMakeImageSetting(plan.standard);
    }
    plan.kind = writerFor(plan.standard);
    return plan;
}

bool AlbumPersisterXml::openAlbum(Album&)
{
    return false;
}

bool AlbumPersisterXml::saveAlbum(Album& album)
{
    try {
        m_xmlText.clear();
        // Refused before AllocateDiskFolder runs, so a rejected folder gets no disk folder.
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

        const PhotoXmlPlan plan = planPhotoXml(album);
        if (plan.kind == PhotoXmlWriterKind::None)
            return false;
        PhotoXmlWriter writer(album, m_image, m_options, plan.setting, plan.kind);
        writer.setCombinedStandard(plan.combinedStandard);
        writer.setStyleSheetName(StyleSheetFor(album.TemplateName()));
        bool ok = writer.write();
        // The text is kept even when write failed.
        m_xmlText = writer.xmlText();

        const QString& works = plan.names.works;
        // The management files are optional: without a works file the result of the photo writer
        // stands. The name is tested before a path is built from it.
        if (ok && !works.isEmpty() && files::isPlainName(works) && QFileInfo(explanationFilePath(works)).isFile())
            ok = managementWriter()(album, m_image, works, m_options);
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
