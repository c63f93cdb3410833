#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <map>
#include <optional>
#include <vector>

#include "delivery/CheckContext.h"

namespace zv {

class AuthenticityChecker;
class Property;
class PropertyList;

// The rules of the template's `Check` element (CheckExtraXML): every rule
// element in document order, applied to the item whose key equals its
// `head`. Master and ini files named by rules are read once per run.
class TemplateRules {
public:
    // Keeps the rule elements of `check` (the template's Check element).
    // `standardName` is the album's resolved standard (the road-company
    // standards skip the Exif date test of JHPhotoTokusyu).
    void load(const xmlNode* check, const QString& standardName);
    void clear();
    int count() const { return int(m_rules.rules.size()); }

    // CheckExtraXML for `item` of `items` (the photo's or the album's list).
    void apply(CheckContext& ctx, const Property& item, const PropertyList& items);

private:
    using Rule = CheckRuleSet::Rule;
    // 工種 -> 種別 -> 細別
    using Master = std::map<QString, std::map<QString, std::vector<QString>>>;
    struct SpecialPhoto {
        QString item, value;
        int minWidth = 0, maxWidth = 9999, minHeight = 0, maxHeight = 9999;
        int sizeKb = 0;
        bool gps = false;
    };

    void listCheck(CheckContext& ctx, const Rule& r, const Property& item);
    void inputCombi(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items);
    void inputCombiList(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items);
    void inputCombiList2(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items);
    void masterCheck(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items);
    void pixelEx(CheckContext& ctx, const Rule& r);
    void pixelSize(CheckContext& ctx, const Rule& r);
    void exifVer(CheckContext& ctx, const Rule& r, const Property& item);
    void specialPhoto(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items);

    const Master* master(CheckContext& ctx, const QString& file);
    const std::vector<SpecialPhoto>* specialPhotoList(CheckContext& ctx, const QString& file);

    CheckRuleSet m_rules;
    QString m_standardName;
    QHash<QString, std::optional<Master>> m_masters;
    QHash<QString, std::optional<std::vector<SpecialPhoto>>> m_special;
};

// The photo file checks chosen in the check window, for the photo of the
// context: the pixel range (bounds in units of 10,000 pixels, empty or "0"
// for none), the Exif date, the authenticity.
void checkPixelRange(CheckContext& ctx, const QString& minText, const QString& maxText);
void checkExifDate(CheckContext& ctx);
void checkAuthenticity(CheckContext& ctx, AuthenticityChecker& checker);

// Each pixel field holds nothing, "0" or a number.
bool pixelFieldsValid(const QString& minText, const QString& maxText);

} // namespace zv
