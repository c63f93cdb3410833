#pragma once

// What the parts of one delivery data check run share: the results, the
// character tables, the replacement switch, the facts of the photo being
// checked and the rule failures already reported.

#include "delivery/CheckCharacters.h"
#include "delivery/CheckResults.h"
#include "imaging/ImageInfo.h"
#include "imaging/Metadata.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <libxml/tree.h>

#include <optional>
#include <vector>

namespace zv {

class Album;
class Photo;
class Property;

// The photo file of the photo being checked, read on first use.
class PhotoFileFacts {
public:
    explicit PhotoFileFacts(const QString& path = QString()) : m_path(path) {}
    const QString& path() const { return m_path; }
    bool exists();
    qint64 size();
    QDateTime modified();
    const imaging::ImageInfo& info();
    const imaging::Metadata& metadata();
    // Lower-case extension.
    QString extension() const;

private:
    void stat();
    QString m_path;
    bool m_statted = false;
    bool m_exists = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    std::optional<imaging::ImageInfo> m_info;
    std::optional<imaging::Metadata> m_metadata;
};

struct CheckContext {
    Album* album = nullptr;
    CheckResultModel* results = nullptr;
    const ProhibitedCharacters* characters = nullptr;
    bool autoReplace = false;
    // The photo being checked (none for album items) and its file.
    const Photo* photo = nullptr;
    PhotoFileFacts file;
    // Rule failures are shown once per rule and run.
    QSet<QString> reported;

    // PutError: a row of an album item (no photo) or of a photo.
    void PutError(const QString& item, const QString& message, const QString& itemKey);
    // PutError2: a row of the index data.
    void PutError2(const QString& displayName, const QString& itemName, int number, const QString& message);
    // Shows a failure of a rule (titled with the rule's routine) once per run.
    void ruleFailure(const QString& title, const QString& text);
};

// "[写真の撮影日]と、…" / "[写真の撮影日]が取得できません。…" for the file of the
// context's photo: empty when the Exif shooting date-time agrees with the
// file's last-modified time within 10 seconds.
QString exifDateMessage(PhotoFileFacts& file);

// "1", "12.5": numeric as VB's IsNumeric takes it for the check's purposes.
bool isNumericText(const QString& text, double* value = nullptr);

} // namespace zv

#include <functional>

namespace zv {

// The rule elements of a rule set (the template's Check element, the index
// rule file's INDEX element) in document order, found by their `head`.
struct CheckRuleSet {
    struct Rule {
        QString element;
        QHash<QString, QString> attributes;
        QString attr(const char* name) const { return attributes.value(QString::fromLatin1(name)); }
    };
    std::vector<Rule> rules;
    QHash<QString, std::vector<int>> byHead;

    // Every child element of `parent` except those named `skip`.
    void load(const xmlNode* parent, const QString& skip = QString());
    void clear();
    // The rules whose head is `head`, in document order.
    std::vector<const Rule*> of(const QString& head) const;
};

// 「a」,「b」: the values in corner brackets joined by `separator`.
QString quotedValues(const QStringList& values, const QString& separator);

// A file of the folder "IniFiles" of the program folder (looked up without case).
QString programIniFile(const QString& name);

// The character walk of CheckFormat: for each character the class test
// (`classTest` gives its messages, may be empty) and the prohibited test
// against `className` of "cod.xml"; with `autoReplace`, characters the
// replacement table holds are replaced. A replaced value is checked again
// for prohibited characters in the inserted texts.
struct CharacterFindings {
    QString value;          // the value after replacement
    QStringList messages;   // one per finding, in order
    bool replaced = false;
};
CharacterFindings checkValueCharacters(const QString& value, const ProhibitedCharacters& characters,
                                       const QString& className, bool autoReplace,
                                       const std::function<QString(const QString&)>& classTest);

// The class of "cod.xml" that single-byte characters of an item are tested
// against: "半角数字" for DataType "1", "半角英数字" for "2", "3", "4".
QString codClassOfDataType(const QString& dataType);

// The number of characters as the check counts them (surrogate pairs once).
int characterCount(const QString& value);

} // namespace zv
