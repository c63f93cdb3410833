#pragma once

#include "print/ReportStyle.h"

#include <QString>

#include <libxml/tree.h>

#include <memory>

namespace zv {

class PropertyList;

// ReadReportStyle: fills a constructed style from a "ReportStyle" element.
// Missing or unreadable attributes keep the constructed value; counts below
// 1, and margins or a separator that leave no photo box on the format's
// paper, fall back to the built-in defaults. `photoDefinitions` (the album's
// photo items) turns an older item list that names only the printed keys
// into the full list.
void ReadReportStyle(const xmlNode* element, ReportStyle& style, const PropertyList* photoDefinitions = nullptr);

// WriteReportStyle: the 36 attributes in their stored order, then the item
// list, the album-information margins and the photo-information margins with
// their item list.
void WriteReportStyle(xmlNodePtr element, const ReportStyle& style);

namespace reportstyle {

// "IniFiles/InitialPageSet.xml" under the user data folder.
QString initialSettingsPath(const QString& userDataDir);

// A new style: the values of the initial-settings file when it loads (not its
// item lists, representative and digest flags or extra margin sets), else the
// built-in defaults; the extra margin sets equal the margins, the six slots
// filled.
std::unique_ptr<ReportStyle> construct(const QString& userDataDir);

// "初期値保存": writes the style as the initial-settings file (declaration,
// "iniPageSetting" around the "ReportStyle" element, CR LF between tags,
// CP932) through a temporary file renamed over the old one. Failures are
// shown; false then.
bool saveInitialSettings(const ReportStyle& style, const QString& userDataDir);

// The text of a float as stored: the shortest decimal that reads back as
// the same float, "." as decimal point ("283.5", "1").
QString floatText(float value);

// Registers the style with the album: the factory of new and opened albums
// and the codec of the album document's "ReportStyle" element.
void registerWithAlbum();

} // namespace reportstyle
} // namespace zv
