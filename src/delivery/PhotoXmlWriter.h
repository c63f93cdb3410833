#pragma once

#include "delivery/MakeImageSetting.h"
#include "delivery/StandardCatalogue.h"

#include <QString>

#include <libxml/tree.h>

#include <functional>

namespace zv {

class Album;
class DeliveryImage;
class XmlDocument;

// The choices of one delivery run that the writers follow.
struct DeliveryOptions {
    bool isAllAlbum = true;   // every photo is a candidate (else the selected ones)
    bool isCheckXML = true;   // only photos marked for delivery
    bool styleSheet = false;  // "スタイルシートを使用する" for this run
    bool prettyPrint = true;  // "管理ファイルを改行で整形"
    bool softTagBlank = false; // "ｿﾌﾄﾒｰｶTAG 空欄にする"
    // The status text of the run ("電子納品データ作成中..."); an empty text clears it.
    std::function<void(const QString&)> status;
};

// The texts of the software tags, from the [SOFTTAG] section of "oem.ini"
// (PHOTO.XML of generations 03-05) and the delivery branding (road-company file).
struct SoftwareTag {
    QString softName, makerName, makerAddress, makerUrl;
    QString version; // major.minor.revision
    static SoftwareTag fromInstallation(const QString& programVersion = QString());
};

// Writes PHOTO.XML of one generation with the photo and drawing files, the DTD
// and the style sheet into every disk of the image. The photos are prepared
// first (serial numbers, delivery names, planned drawing names), the files are
// then copied disk by disk with room kept on every disk for the files written
// onto all of them, and PHOTO.XML is written last, so a run whose files cannot
// all be delivered leaves no PHOTO.XML behind. The copies are not flushed one
// by one; the image is flushed to disk as a whole once PHOTO.XML is written.
class PhotoXmlWriter {
public:
    PhotoXmlWriter(Album& album, DeliveryImage& image, const DeliveryOptions& options,
                   const MakeImageSetting& setting, PhotoXmlWriterKind kind);
    ~PhotoXmlWriter();
    PhotoXmlWriter(const PhotoXmlWriter&) = delete;
    PhotoXmlWriter& operator=(const PhotoXmlWriter&) = delete;

    // The combined 適用要領基準 of the explanation files (replaces the template's value).
    void setCombinedStandard(const QString& value);
    // The style sheet PHOTO.XML of generations 03-05 names (StyleSheetFor).
    void setStyleSheetName(const QString& name);
    void setSoftwareTag(const SoftwareTag& tag);

    // Runs the writer; reports its own failures. True on success.
    bool write();
    // PHOTO.XML as write() would make it, every photo on disk 1, without
    // copying or writing anything and without showing anything. Empty with
    // `reason` set when the writer would fail. The photo files themselves
    // are not read (their delivery names do not depend on them): whether
    // each can be delivered is the photo check's to say.
    QString render(QString* reason = nullptr);
    // Whether PHOTO.XML of this writer is an element tree (generations 03-05
    // and the road-company one) rather than text lines.
    bool writesElementTree() const;
    // The same as render() as the element tree, for those writers (false
    // for the others and when the writer would fail); renderedText() is the
    // text render() gives for it.
    bool renderTree(XmlDocument& doc, QString* reason = nullptr);
    QString renderedText(const XmlDocument& doc) const;
    // Where the DTD of this writer comes from and the name it is written under.
    DtdSource dtd() const;

    int writtenPhotoCount() const;
    // The PHOTO.XML text of the last run (for tests and the management files).
    QString xmlText() const;

private:
    struct Impl;
    bool renderWith(QString* reason, const std::function<bool(Impl&)>& build);
    Impl* d;
};

// AddSoftNode: the five software tags under `root` ("ソフトウェア名: " ...,
// "URL: " ...), or one empty ソフトメーカ用TAG when `blank`. A failure shows
// the node error ending " (AddSoftNode)"; false then.
bool AddSoftNode(xmlNodePtr root, const SoftwareTag& tag, bool blank);

// The failure text of a writer: "XML作成エラー[" + writer + "] (" + text + ")".
QString writerErrorText(PhotoXmlWriterKind kind, const QString& text);

} // namespace zv
