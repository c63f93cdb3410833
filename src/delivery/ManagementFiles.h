#pragma once

#include "delivery/MakeImageSetting.h"
#include "delivery/PhotoXmlWriter.h"
#include "xml/XmlDocument.h"

#include <QList>
#include <QString>

namespace zv {

class Album;
class DeliveryImage;
struct WorksExplanation;

// The management files of a delivery image: the first file (`Nohin` of the
// works explanation file, one per disk folder) and the second file
// (`Nohin_JS`, once), filled from the album's index data.
class ManagementFileWriter {
public:
    enum class Layout { Type0A, Type0B, Type0C, Type0D, Older };

    ManagementFileWriter(const Album& album, const WorksExplanation& works, const DeliveryOptions& options);

    Layout layout() const { return m_layout; }
    void setSoftwareTag(const SoftwareTag& tag) { m_tag = tag; }

    // The first file for disk `disk` of `disks`. False after a node error
    // (its message has been shown).
    bool buildFirst(int disk, int disks, XmlDocument& doc) const;
    bool hasSecond() const;
    // The second file; writer A for Type0A, writer B otherwise.
    bool buildSecond(XmlDocument& doc) const;

    // Where each file's DTD comes from and the name it is written under.
    DtdSource firstDtd() const;
    DtdSource secondDtd() const;
    const MakeImageSetting& firstSetting() const;
    const MakeImageSetting& secondSetting() const;

    // The texts as the run writes them, without the style-sheet instruction.
    QString firstText(const XmlDocument& doc) const;
    QString secondText(const XmlDocument& doc) const;

    // Writes every file into the image: the first into each disk folder with
    // its DTD, the second once into the base folder. A file that cannot be
    // written is reported with its path; false then.
    bool write(const DeliveryImage& image) const;

private:
    void appendBaseGroup(xmlNodePtr root, const xmlNode* group, int disk, int disks, bool leaveOut) const;
    void appendNameGroup(xmlNodePtr root, const xmlNode* group) const;
    void appendPlaceGroup(xmlNodePtr root, const xmlNode* group) const;
    void appendGenericGroup(xmlNodePtr root, const xmlNode* group) const;
    void appendAddresses(xmlNodePtr parent) const;
    void appendWorkTypes(xmlNodePtr parent) const;
    void appendRoutes(xmlNodePtr parent) const;
    void appendBoundary(xmlNodePtr parent, const xmlNode* templateGroup) const;
    void appendReserves(xmlNodePtr root, bool keepLineBreaks) const;
    bool buildOlder(int disk, int disks, XmlDocument& doc) const;
    bool writeFile(const QString& folder, const MakeImageSetting& setting, const DtdSource& dtd,
                   const XmlDocument& doc, bool ownText) const;
    QString documentName() const;
    QList<xmlNodePtr> repeatedGroups(const QString& name) const;
    const xmlNode* boundaryGroup() const;

    const Album& m_album;
    const WorksExplanation& m_works;
    DeliveryOptions m_options;
    Layout m_layout = Layout::Older;
    SoftwareTag m_tag;
    const xmlNode* m_index = nullptr;
};

// The writer the delivery persister calls after PHOTO.XML (registered by
// default): the management files of the album's works explanation file.
bool writeManagementFiles(Album& album, const DeliveryImage& image, const QString& worksFile,
                          const DeliveryOptions& options);

} // namespace zv
