#pragma once

#include "delivery/DeliveryImage.h"
#include "delivery/ExplanationFiles.h"
#include "delivery/PhotoXmlWriter.h"
#include "model/AlbumPersister.h"

#include <QString>

#include <functional>

namespace zv {

// What the save sequence decides before it writes PHOTO.XML: the album's
// standard, its explanation files, its settings and its writer.
struct PhotoXmlPlan {
    QString standard;
    ExplanationFileNames names;
    MakeImageSetting setting;
    QString combinedStandard;
    PhotoXmlWriterKind kind = PhotoXmlWriterKind::None;
};
// The explanation files come from the process-wide definition of the chosen
// standard, else from the definition the album document names.
PhotoXmlPlan planPhotoXml(const Album& album);

// The delivery persister: its save writes the delivery image of the album
// into the output folder (the connection string).
class AlbumPersisterXml : public AlbumPersister {
public:
    AlbumPersisterXml();
    ~AlbumPersisterXml() override;

    // The delivery data reader is not part of this persister yet: false.
    bool openAlbum(Album& album) override;
    // The save sequence: refuses an output folder that holds "Photo", makes
    // disk1, resolves the standard, loads its settings, runs its writer and
    // then the management files hook.
    bool saveAlbum(Album& album) override;
    QString getConnectionString() const override { return m_output; }
    void setConnectionString(const QString& path) override { m_output = path; }
    void setIsAllAlbum(bool value) override { m_options.isAllAlbum = value; }
    void setIsCheckXML(bool value) override { m_options.isCheckXML = value; }
    bool InitSave(Album&) override { return true; }
    bool SavePro(Album&, bool) override { return true; }

    // Options of the run (style sheet, layout, software tag, status text).
    DeliveryOptions& options() { return m_options; }
    // Bytes per disk; 1 means no split.
    void setCapacityLimit(double bytes) { m_limit = bytes; }
    double capacityLimit() const { return m_limit; }

    // The management (index) files of the standard, written into every disk
    // folder after PHOTO.XML when the standard names a works explanation file
    // that exists: writeManagementFiles unless replaced. Arguments: the
    // album, the image, the works explanation file, the run's options. A
    // writer that fails makes the save fail.
    using ManagementFilesWriter =
        std::function<bool(Album&, const DeliveryImage&, const QString&, const DeliveryOptions&)>;
    // An empty writer puts the default back.
    static void setManagementFilesWriter(ManagementFilesWriter writer);

    // The image of the last save (disks written).
    const DeliveryImage& image() const { return m_image; }
    // PHOTO.XML text of the last save.
    const QString& photoXmlText() const { return m_xmlText; }

private:
    QString m_output;
    DeliveryOptions m_options;
    double m_limit = 1;
    DeliveryImage m_image;
    QString m_xmlText;
};

} // namespace zv
