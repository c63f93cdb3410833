#pragma once

#include "model/PropertyList.h"

#include <QList>
#include <QString>

#include <memory>

namespace zv {

struct TemplateOpenOptions {
    // A general album may have no template file: a file that does not load
    // then gives three empty lists (not in Torima mode).
    bool generalAlbum = false;
    bool torimaMode = false;
};

// Values every template read sets for the whole process: the folder master
// list and folder-tree master of the standard, the delivery encoding and
// whether the template describes reference drawings.
struct TemplateProcessValues {
    QString masterFile;
    QString treeFile;
    QString nohinEncoding;
    bool hasDrawings = false;
};

// One row of a user-made template as the template item editor holds it: the
// item's attributes as texts (booleans "True"/"False", Length as a number).
struct UserTemplateItem {
    QString Key, Caption, Description, ExportXML, Visible, PropertyType, SelectItems,
        Value, Locked, Essential, Length, DataType, Sample, AllowCustomize;

    static UserTemplateItem fromProperty(const Property& property);
};

// The item definitions of one standard, read from its template file.
class AlbumTemplate {
public:
    AlbumTemplate();
    ~AlbumTemplate();

    // Reads the template. On success the lists and the process values are set.
    // A file that does not load shows "テンプレート読込みエラー（" + path + ")"
    // and fails, except for general albums (empty lists, success).
    bool OpenTemplate(const QString& path, const TemplateOpenOptions& options = {});

    // Each list exists only when its element was in the file (all three after
    // the general-album fallback).
    PropertyList* BasePropertyList() const { return m_base.get(); }
    PropertyList* AlbumPropertyList() const { return m_album.get(); }
    PropertyList* PhotoPropertyList() const { return m_photo.get(); }
    // The path of the last template read.
    const QString& path() const { return m_path; }
    // The root element's name marks a template the user made.
    bool isUserMade() const { return m_userMade; }
    bool hasDrawings() const { return m_hasDrawings; }

    static const TemplateProcessValues& processValues();
    // Clears the process values (start-up).
    static void clearProcessValues();

    // The warning text a template gives at an event ("Open", "New", "Make",
    // "Check"): the Data of Message/<event> when its Flag is "True"; empty
    // otherwise, also when the template does not exist or does not load.
    static QString templateMessage(const QString& templatePath, const QString& eventName);
    // Shows that text as a warning when there is one; returns whether it did.
    static bool showTemplateMessage(const QString& templatePath, const QString& eventName);

    // The file a user-made template is written as (CP932, CR LF, one
    // attribute per line). Rows with a blank caption are skipped; a blank key
    // takes the caption.
    static QByteArray userTemplateBytes(const QList<UserTemplateItem>& albumItems,
                                        const QList<UserTemplateItem>& photoItems,
                                        QString* unencodable = nullptr);
    // Writes it atomically; `error` receives the reason of a failure.
    static bool writeUserTemplate(const QString& path, const QList<UserTemplateItem>& albumItems,
                                  const QList<UserTemplateItem>& photoItems,
                                  QString* error = nullptr);

    static QString readErrorText(const QString& path);
    static const QString& userMadeRootName();

private:
    std::unique_ptr<PropertyList> m_base;
    std::unique_ptr<PropertyList> m_album;
    std::unique_ptr<PropertyList> m_photo;
    QString m_path;
    bool m_userMade = false;
    bool m_hasDrawings = false;
};

} // namespace zv
