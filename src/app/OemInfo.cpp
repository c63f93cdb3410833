/*
 * Builds the product and company texts from built-in defaults and a settings file in the program
 * folder. read() goes over that file twice: first as INI sections, then line by line for the
 * "KEY;value" form, whose values override the first pass. Each of the four main texts has a second
 * "make" value that follows it unless set separately.
 */
#include "app/OemInfo.h"

#include "platform/LineFile.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"

namespace zv {

OemInfo OemInfo::defaults()
{
    OemInfo o;
    o.title = QStringLiteral("工事写真管理ソフト Zorvane");
    o.compName = QStringLiteral("株式会社オストレル");
    o.address = QStringLiteral("〒100-0000 東京都千代田区");
    o.tag = QStringLiteral("https://www.ostrel.example.jp/zorvane/");
    o.titleMake = o.title;
    o.compNameMake = o.compName;
    o.addressMake = o.address;
    o.tagMake = o.tag;
    return o;
}

OemInfo OemInfo::read(const QString& programDir)
{
    OemInfo o = defaults();
    const QString path = files::join(programDir, fileName());
    bool exists = false;
    const IniDocument ini = IniDocument::load(path, &exists);
    const QString oem = QStringLiteral("OEM");
    const QString setting = QStringLiteral("SETTING");
    o.title = ini.value(oem, QStringLiteral("TITLE"), o.title);
    // The fallback is the title just read, not the default, so a file with only TITLE changes
    // both. The pairs below work the same way, so each main value must be read first.
    o.titleMake = ini.value(oem, QStringLiteral("TITLE_MAKE"), o.title);
    o.compName = ini.value(oem, QStringLiteral("COMPNAME"), o.compName);
    o.compNameMake = ini.value(oem, QStringLiteral("COMPNAME_MAKE"), o.compName);
    o.address = ini.value(oem, QStringLiteral("ADDRESS"), o.address);
    o.addressMake = ini.value(oem, QStringLiteral("ADDRESS_MAKE"), o.address);
    o.tag = ini.value(oem, QStringLiteral("TAG"), o.tag);
    o.tagMake = ini.value(oem, QStringLiteral("TAG_MAKE"), o.tag);
    o.qandaUrl = ini.value(setting, QStringLiteral("QANDAURL"), o.qandaUrl);
    o.name = ini.value(setting, QStringLiteral("NAME"), QString());
    o.registry = ini.value(setting, QStringLiteral("REGISTRY"), QString());
    if (!exists)
        return o;

    for (const QString& line : linefile::read(path).lines) {
        // Skips lines without a semicolon and those that start with one. The value runs to the end
        // of the line untrimmed, further semicolons included.
        const int semi = line.indexOf(QLatin1Char(';'));
        if (semi <= 0)
            continue;
        const QString key = line.left(semi);
        const QString value = line.mid(semi + 1);
        struct Pair { const char* key; QString* field; QString* make; };
        const Pair pairs[] = {
            {"TITLE", &o.title, &o.titleMake},
            {"COMPNAME", &o.compName, &o.compNameMake},
            {"ADDRESS", &o.address, &o.addressMake},
            {"TAG", &o.tag, &o.tagMake},
        };
        for (const Pair& p : pairs) {
            // Keys must match exactly, with letter case. Line order counts: "TITLE;X" sets both
            // fields to X and a later "TITLE_MAKE;Y" changes only the second, while in reverse
            // order both end as X.
            if (key == QLatin1String(p.key)) {
                *p.field = value;
                *p.make = value;
            } else if (key == QLatin1String(p.key) + QLatin1String("_MAKE")) {
                *p.make = value;
            }
        }
    }
    return o;
}

QString OemInfo::productName() const
{
    return name.isEmpty() ? QStringLiteral("Zorvane") : name;
}

} // namespace zv
