/*
 * Checks photo and album items against the rules of a template, and photo files against the limits
 * set in the check window. load must run before apply: it empties the caches, stores the standard
 * name and collects the rules, after which apply picks those for an item's key and sends each to
 * the method for its element name. Findings about the data go to ctx.PutError, while a rule or
 * support file that cannot be used goes to ctx.ruleFailure. Master and special photo lists are
 * cached by file name and shared by the rules until the next clear. The free functions at the end
 * use only the context and their arguments, not the loaded rules.
 */
#include "delivery/TemplateRules.h"

#include "delivery/CheckComponents.h"
#include "delivery/CheckContext.h"
#include "delivery/StandardCatalogue.h"
#include "model/Photo.h"
#include "model/PropertyList.h"
#include "platform/Files.h"
#include "platform/LineFile.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

const QString kNotInList = QStringLiteral("要領・基準に定められた値が入力されていません。");
const QString kPixelLabel = QStringLiteral("画素数");
const QString kMasterTitle = QStringLiteral("施工状況写真撮影箇所一覧表");

// Spaces around the number are ignored. Callers that must reject bad text pass ok, as pixelEx
// does; the others accept the fallback in silence, as specialPhotoList does.
int intOr(const QString& text, int fallback, bool* ok = nullptr)
{
    bool good = false;
    const int v = text.trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : fallback;
}

// The road-company standards that skip the Exif date test of special photos.
bool skipsSpecialPhotoDate(const QString& standardName)
{
    const StandardEntry* e = StandardCatalogue::find(standardName);
    // These are positions in the catalogue, so inserting or moving entries there changes which
    // standards are meant. A name the catalogue does not know gives false, and the date is then
    // tested.
    return e && e->number >= 26 && e->number <= 28;
}

} // namespace

void TemplateRules::clear()
{
    m_rules.clear();
    m_masters.clear();
    m_special.clear();
}

void TemplateRules::load(const xmlNode* check, const QString& standardName)
{
    // Drops the cached files as well as the rules, so files changed since the last load are read
    // afresh.
    clear();
    m_standardName = standardName;
    m_rules.load(check, QStringLiteral("Pixel"));
}

void TemplateRules::apply(CheckContext& ctx, const Property& item, const PropertyList& items)
{
    // The rules are independent: one that reports does not stop the next, so an item can collect
    // several messages. An element name without a branch below is passed over silently.
    for (const Rule* rule : m_rules.of(item.Key())) {
        const Rule& r = *rule;
        const QString& e = r.element;
        if (e == QLatin1String("ListCheck"))
            listCheck(ctx, r, item);
        else if (e == QLatin1String("InputCombi"))
            inputCombi(ctx, r, item, items);
        else if (e == QLatin1String("InputCombiList"))
            inputCombiList(ctx, r, item, items);
        else if (e == QLatin1String("InputCombiList2"))
            inputCombiList2(ctx, r, item, items);
        else if (e == QLatin1String("MasterCheck"))
            masterCheck(ctx, r, item, items);
        else if (e == QLatin1String("PixelEx"))
            pixelEx(ctx, r);
        else if (e == QLatin1String("PixelSize"))
            pixelSize(ctx, r);
        else if (e == QLatin1String("ExifVer"))
            exifVer(ctx, r, item);
        else if (e == QLatin1String("JHPhotoTokusyu"))
            specialPhoto(ctx, r, item, items);
    }
}

void TemplateRules::listCheck(CheckContext& ctx, const Rule& r, const Property& item)
{
    // Empty parts are kept. An empty ListValue therefore becomes a list holding one empty text,
    // which only an empty value satisfies.
    const QStringList values = r.attr("ListValue").split(QLatin1Char(';'));
    const QString kind = r.attr("Kind");
    // Kind "2" makes the item optional. For other kinds an empty value must itself be in the list.
    // The comparison is exact, so a value of spaces counts as filled in here.
    if (kind == QLatin1String("2") && item.Value().isEmpty())
        return;
    if (values.contains(item.Value()))
        return;
    const QString list = quotedValues(values, QStringLiteral(","));
    if (kind == QLatin1String("2"))
        ctx.PutError(item.Caption(), kNotInList + QStringLiteral("値を入力する場合は") + list + QStringLiteral("を入力して下さい"),
                     item.Key());
    else
        ctx.PutError(item.Caption(), kNotInList + list + QStringLiteral("のいづれかを入力してください。"), item.Key());
}

void TemplateRules::inputCombi(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items)
{
    const QString condition = r.attr("condition");
    const QString other = items.value(r.attr("head1"));
    // The condition is a list of alternatives. With condition "1;2", the head1 item at "2" and
    // this item blank, the error is raised; with the head1 item at "3" nothing happens. A value of
    // spaces only counts as blank.
    if (!condition.split(QLatin1Char(';')).contains(other) || !item.Value().trimmed().isEmpty())
        return;
    ctx.PutError(item.Caption(), r.attr("head1") + QStringLiteral("に") + condition + QStringLiteral("を設定した場合は必須入力です。"),
                 item.Key());
}

void TemplateRules::inputCombiList(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items)
{
    const QString condition = r.attr("condition");
    // Unlike in inputCombi, the condition is compared as one whole text and not split at
    // semicolons. Once it holds, the item must be filled in and its value must be in the list.
    if (items.value(r.attr("head1")) != condition)
        return;
    const QStringList values = r.attr("ListValue").split(QLatin1Char(';'));
    if (item.Value().trimmed().isEmpty()) {
        ctx.PutError(item.Caption(), r.attr("head1") + QStringLiteral("に") + condition + QStringLiteral("を設定した場合は必須入力です。"),
                     item.Key());
    } else if (!values.contains(item.Value())) {
        ctx.PutError(item.Caption(), kNotInList + quotedValues(values, QString()) + QStringLiteral("のいづれかを入力してください。"),
                     item.Key());
    }
}

void TemplateRules::inputCombiList2(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items)
{
    const QStringList values = r.attr("ListValue").split(QLatin1Char(';'));
    // Three things must hold together for an error: this item is blank, the head2 item equals the
    // condition, and the head1 item has one of the listed values. The message names only the head1
    // part.
    if (!item.Value().trimmed().isEmpty() || items.value(r.attr("head2")) != r.attr("condition")
        || !values.contains(items.value(r.attr("head1"))))
        return;
    ctx.PutError(item.Caption(), r.attr("head1") + QStringLiteral("に") + quotedValues(values, QString())
                                     + QStringLiteral("を設定した場合は必須入力です。"),
                 item.Key());
}

// A file name absent from the cache has not been tried yet, while an entry without a value records
// a failed attempt. Later rules naming that file then get nullptr without a second ruleFailure.
// Use the returned pointer before the next call, because QHash does not promise that entries stay
// in place when another is inserted.
const TemplateRules::Master* TemplateRules::master(CheckContext& ctx, const QString& file)
{
    auto it = m_masters.find(file);
    if (it != m_masters.end())
        return it->has_value() ? &**it : nullptr;
    std::optional<Master> loaded;
    const QString path = files::isPlainName(file) ? programIniFile(file) : file;
    bool read = false;
    // A name that isPlainName rejects is never opened. read stays false, and the name is reported
    // as a missing file.
    const XmlDocument doc = files::isPlainName(file) ? loadXmlQuietly(path, nullptr, &read) : XmlDocument();
    if (!read) {
        ctx.ruleFailure(QStringLiteral("CheckMasterKoSyuSai"),
                        QStringLiteral("工種、種別、細別チェック用ファイル") + path + QStringLiteral("がありません"));
    } else {
        // The file was read but yielded no root element, which gets its own message to tell it
        // from a missing file.
        if (!doc.root()) {
            ctx.ruleFailure(QStringLiteral("CheckMasterKoSyuSaiEx"), path + QStringLiteral("の読み込みに失敗しました。"));
        } else {
            Master m;
            // The tree has one level above the work types whose own name is not used. Equal names
            // in different groups share one map entry, so their children are merged.
            for (xmlNodePtr group : childElements(doc.root())) {
                for (xmlNodePtr work : childElements(group)) {
                    auto& kinds = m[GetAttribute(work, QStringLiteral("Name"))];
                    for (xmlNodePtr kind : childElements(work)) {
                        auto& details = kinds[GetAttribute(kind, QStringLiteral("Name"))];
                        for (xmlNodePtr detail : childElements(kind))
                            details.push_back(GetAttribute(detail, QStringLiteral("Name")));
                    }
                }
            }
            loaded = std::move(m);
        }
    }
    // Stored after a failure too, which is what keeps the file from being tried again.
    it = m_masters.insert(file, std::move(loaded));
    return it->has_value() ? &**it : nullptr;
}

void TemplateRules::masterCheck(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items)
{
    if (item.Value().trimmed().isEmpty())
        return;
    const Master* m = master(ctx, r.attr("file"));
    if (!m)
        return;
    // head1 holds up to three item keys in the order 工種, 種別, 細別. A position that is left out reads
    // as an empty text.
    const QStringList keys = r.attr("head1").split(QLatin1Char(';'));
    auto valueAt = [&](int i) { return i < keys.size() ? items.value(keys.at(i)) : QString(); };
    const QString work = valueAt(0), kind = valueAt(1), detail = valueAt(2);
    const auto workIt = m->find(work);
    const bool workFound = workIt != m->end();
    // Each level counts as found only beneath a found parent. This also guarantees that the at()
    // call below has an entry to return.
    const bool kindFound = workFound && workIt->second.count(kind) > 0;
    bool detailFound = false;
    if (kindFound) {
        const auto& details = workIt->second.at(kind);
        detailFound = std::find(details.begin(), details.end(), detail) != details.end();
    }

    const QString head = r.attr("head");
    // The head attribute decides which level this rule judges. Any other head keeps -1 and has all
    // three levels judged in one message.
    int level = -1;
    if (head == QStringLiteral("工種")) level = 0;
    else if (head == QStringLiteral("種別")) level = 1;
    else if (head == QStringLiteral("細別")) level = 2;

    QString message;
    if (level == 0 && !workFound) {
        message = kMasterTitle + QStringLiteral("内に、[工種]=") + work + QStringLiteral("　はありません。");
    } else if (level == 1 && !kindFound) {
        // An unknown 工種 makes the 種別 unknown as well, so this level reports in both cases and only
        // the wording differs.
        message = kMasterTitle + QStringLiteral("内の[工種]") + work
            + (workFound ? QStringLiteral(" 内に、[種別]") : QStringLiteral("－[種別]")) + kind + QStringLiteral(" はありません。");
    } else if (level == 2 && !detailFound) {
        message = kMasterTitle + QStringLiteral("内の[工種]") + work + QStringLiteral("-[種別]") + kind
            + QStringLiteral(" 内に、[細別]") + detail + QStringLiteral(" はありません。");
    } else if (level < 0) {
        // Empty 種別 and 細別 are not held against the item, but an unknown 工種 makes each filled lower
        // level missing too. With an unknown 工種, a 種別 entered and no 細別, the message lists
        // "工種;種別".
        QStringList missing;
        if (!workFound) missing << QStringLiteral("工種");
        if (!kindFound && !kind.isEmpty()) missing << QStringLiteral("種別");
        if (!detailFound && !detail.isEmpty()) missing << QStringLiteral("細別");
        if (!missing.isEmpty())
            message = missing.join(QLatin1Char(';')) + QStringLiteral("は") + kMasterTitle + QStringLiteral("にありません");
    }
    if (!message.isEmpty())
        ctx.PutError(item.Caption(), message, item.Key());
}

void TemplateRules::pixelEx(CheckContext& ctx, const Rule& r)
{
    // Without a photo in the context or a file on disk there is nothing to measure, so the rule
    // ends without a message. The other file rules begin the same way.
    if (!ctx.photo || !ctx.file.exists())
        return;
    const QStringList f = r.attr("Value").split(QLatin1Char(';'));
    bool ok = f.size() == 4;
    int bounds[4] = {0, 0, 0, 0};
    // The four fields are minimum width, maximum width, minimum height and maximum height. The
    // loop stops at the first one that is not an integer, so ok stays false and the rule is
    // reported as badly set.
    for (int i = 0; ok && i < 4; ++i)
        bounds[i] = intOr(f.at(i), 0, &ok);
    if (!ok) {
        ctx.ruleFailure(QStringLiteral("CheckPixelEx"), QStringLiteral("PixelExの設定が正しくありません：") + r.attr("Value"));
        return;
    }
    const imaging::ImageInfo& info = ctx.file.info();
    if (!info.ok)
        return;
    // Both ends belong to the range. With "1000;2000;800;1600" an image of 1600 by 1200 passes,
    // while 1600 by 700 is reported for its height.
    if (info.width >= bounds[0] && info.width <= bounds[1] && info.height >= bounds[2] && info.height <= bounds[3])
        return;
    ctx.PutError(kPixelLabel, QStringLiteral("画素数が、横：") + f.at(0).trimmed() + QStringLiteral("～") + f.at(1).trimmed()
                                  + QStringLiteral("pixel ") + QStringLiteral("縦：") + f.at(2).trimmed() + QStringLiteral("～")
                                  + f.at(3).trimmed() + QStringLiteral("pixelの範囲外になっています"),
                 QString());
}

void TemplateRules::pixelSize(CheckContext& ctx, const Rule& r)
{
    if (!ctx.photo || !ctx.file.exists())
        return;
    bool ok = false;
    const double kb = r.attr("Value").trimmed().toDouble(&ok);
    if (!ok) {
        ctx.ruleFailure(QStringLiteral("CheckFileSizeEx"), QStringLiteral("PixelSizeの設定が正しくありません：") + r.attr("Value"));
        return;
    }
    // The limit is in units of 1024 bytes and may have decimals. A file exactly at the limit
    // passes: for "500", 512000 bytes are accepted and 512001 are reported.
    if (double(ctx.file.size()) > kb * 1024.0)
        ctx.PutError(QStringLiteral("写真サイズ"),
                     QStringLiteral("ファイルの容量が") + r.attr("Value").trimmed() + QStringLiteral("KBを超えています"), QString());
}

namespace {

// "0230" from the Exif version, written by exiv2 as bytes ("48 50 51 48") or as text.
QString exifVersionText(const QString& raw)
{
    static const QRegularExpression bytes(QStringLiteral("^\\d+( \\d+)*$"));
    const QString t = raw.trimmed();
    // The space is required because plain "0230" also fits the pattern and would otherwise be
    // turned into the single character with code 230.
    if (t.contains(QLatin1Char(' ')) && bytes.match(t).hasMatch()) {
        QString out;
        for (const QString& b : t.split(QLatin1Char(' ')))
            out += QChar(b.toInt());
        return out.trimmed();
    }
    return t;
}

} // namespace

void TemplateRules::exifVer(CheckContext& ctx, const Rule& r, const Property& item)
{
    if (!ctx.photo || !ctx.file.exists())
        return;
    const QString ext = ctx.file.extension();
    // Files with other extensions are skipped without a message, even when they carry no Exif
    // version.
    if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg"))
        return;
    const QString wanted = r.attr("Value").trimmed();
    bool okWanted = false;
    // Versions are compared as numbers, so leading zeros do not matter: "0220" becomes 220 and
    // falls below a required "0230", which becomes 230.
    const double need = wanted.toDouble(&okWanted);
    if (!okWanted) {
        ctx.ruleFailure(QStringLiteral("CheckExifVer"), QStringLiteral("ExifVerの設定が正しくありません：") + wanted);
        return;
    }
    const QString version = exifVersionText(ctx.file.metadata().exif(QStringLiteral("Exif.Photo.ExifVersion")));
    bool okHave = false;
    const double have = version.toDouble(&okHave);
    // A version that is present but not numeric gets the same message as an absent one.
    if (version.isEmpty() || !okHave)
        ctx.PutError(item.Caption(), QStringLiteral("Exifバージョンが存在しない写真ファイルです｡"), item.Key());
    else if (have < need)
        ctx.PutError(item.Caption(), QStringLiteral("Exifバージョンが「") + wanted + QStringLiteral("」より低い写真ファイルです。(")
                                         + version + QLatin1Char(')'),
                     item.Key());
}

// Caches like master(): a failed file is remembered and reported once, and the pointer should be
// used before the next call. A file that is read but holds no usable entry gives an empty list,
// not nullptr.
const std::vector<TemplateRules::SpecialPhoto>* TemplateRules::specialPhotoList(CheckContext& ctx, const QString& file)
{
    auto it = m_special.find(file);
    if (it != m_special.end())
        return it->has_value() ? &**it : nullptr;
    std::optional<std::vector<SpecialPhoto>> loaded;
    const QString path = files::isPlainName(file) ? programIniFile(file) : file;
    const linefile::Content content = files::isPlainName(file) ? linefile::read(path) : linefile::Content();
    if (!content.ok) {
        ctx.ruleFailure(QStringLiteral("CheckExtraXML"), path + QStringLiteral("がありません"));
    } else {
        std::vector<SpecialPhoto> entries;
        // Entries are separated by line ends and commas.
        for (const QString& line : content.lines) {
            for (const QString& raw : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString entry = raw.trimmed();
                // Blank entries and those containing "***" are left out without a failure message.
                if (entry.isEmpty() || entry.contains(QLatin1String("***")))
                    continue;
                const QStringList f = entry.split(QLatin1Char(';'));
                const int eq = f.isEmpty() ? -1 : int(f.at(0).indexOf(QLatin1Char('=')));
                // An entry needs at least seven fields and a name before the "=". One that lacks
                // them is reported and skipped, and the rest of the file is still used.
                if (f.size() < 7 || eq <= 0) {
                    ctx.ruleFailure(QStringLiteral("CheckExtraXML"), path + QStringLiteral("の設定が正しくありません：") + entry);
                    continue;
                }
                SpecialPhoto s;
                s.item = f.at(0).left(eq).trimmed();
                s.value = f.at(0).mid(eq + 1).trimmed();
                // The order is minimum and maximum width, minimum and maximum height, size in KB,
                // then the GPS flag. For example "X=A;1000;9999;800;9999;500;1" applies to items
                // with X at A and asks for at least 1000 by 800 pixels, at most 500 KB and a GPS
                // position. A number that cannot be read falls back to a value that sets no limit.
                s.minWidth = intOr(f.at(1), 0);
                s.maxWidth = intOr(f.at(2), 9999);
                s.minHeight = intOr(f.at(3), 0);
                s.maxHeight = intOr(f.at(4), 9999);
                s.sizeKb = intOr(f.at(5), 0);
                s.gps = f.at(6).trimmed() == QLatin1String("1");
                entries.push_back(s);
            }
        }
        loaded = std::move(entries);
    }
    it = m_special.insert(file, std::move(loaded));
    return it->has_value() ? &**it : nullptr;
}

void TemplateRules::specialPhoto(CheckContext& ctx, const Rule& r, const Property& item, const PropertyList& items)
{
    if (!ctx.photo || !ctx.file.exists())
        return;
    // Fetched ahead of the date test so that a missing file is reported, but the result is
    // examined only afterwards. The date test thus applies even when the list is missing or no
    // entry fits the photo.
    const std::vector<SpecialPhoto>* entries = specialPhotoList(ctx, r.attr("ini"));
    if (!skipsSpecialPhotoDate(m_standardName)) {
        const QString date = exifDateMessage(ctx.file);
        if (!date.isEmpty())
            ctx.PutError(item.Caption(), date, item.Key());
    }
    if (!entries)
        return;
    const SpecialPhoto* s = nullptr;
    // The first fitting entry decides alone, so the order in the file matters when several could
    // apply.
    for (const SpecialPhoto& e : *entries) {
        if (items.value(e.item) == e.value) {
            s = &e;
            break;
        }
    }
    if (!s)
        return;
    const imaging::ImageInfo& info = ctx.file.info();
    if (info.ok) {
        // 9999 as a maximum means no upper limit, so a width of 12000 passes with it. noUpper only
        // selects the wording of the message; the comparison below treats width and height
        // separately.
        const bool noUpper = s->maxWidth == 9999 && s->maxHeight == 9999;
        const bool outside = info.width < s->minWidth || info.height < s->minHeight
            || (s->maxWidth != 9999 && info.width > s->maxWidth) || (s->maxHeight != 9999 && info.height > s->maxHeight);
        if (outside) {
            const QString actual = QStringLiteral("【実データ 横:") + QString::number(info.width) + QStringLiteral(" /縦:")
                + QString::number(info.height) + QStringLiteral("】");
            QString message;
            if (noUpper)
                message = QStringLiteral("画素数が、横:") + QString::number(s->minWidth) + QStringLiteral("pixel 縦:")
                    + QString::number(s->minHeight) + QStringLiteral("pixel") + QStringLiteral("以下になっています。");
            else
                message = QStringLiteral("画素数が、横:") + QString::number(s->minWidth) + QStringLiteral("～")
                    + QString::number(s->maxWidth) + QStringLiteral("pixel 縦:") + QString::number(s->minHeight)
                    + QStringLiteral("～") + QString::number(s->maxHeight) + QStringLiteral("pixel")
                    + QStringLiteral("　の範囲外になっています。");
            ctx.PutError(item.Caption(), message + actual, item.Key());
        }
    }
    // A size of 0 switches the limit off. The cast comes before the multiplication so that a large
    // KB value cannot overflow int.
    if (s->sizeKb > 0 && ctx.file.size() > qint64(s->sizeKb) * 1024) {
        const QString limit = QString::number(s->sizeKb);
        ctx.PutError(item.Caption(),
                     QStringLiteral("サイズが、") + limit + QStringLiteral("KB以上になっています。") + s->item
                         + QStringLiteral("が「") + s->value + QStringLiteral("」の場合はファイルサイズ上限:") + limit
                         + QStringLiteral("KBです。") + QLatin1Char('\r') + QStringLiteral("【実ファイルサイズ:")
                         + QString::number(qint64(std::ceil(double(ctx.file.size()) / 1024.0))) + QStringLiteral("KB】"),
                     item.Key());
    }
    if (s->gps) {
        const imaging::Metadata& meta = ctx.file.metadata();
        const QString lat = meta.exif(QStringLiteral("Exif.GPSInfo.GPSLatitude")).trimmed();
        const QString lon = meta.exif(QStringLiteral("Exif.GPSInfo.GPSLongitude")).trimmed();
        // Degrees, minutes and seconds are each expected as a fraction, as in "35/1 40/1
        // 3000/100". If both coordinates are empty the photo has no position; if one is missing or
        // has another form, the position counts as unreadable.
        static const QRegularExpression triple(QStringLiteral("^\\d+/\\d+ \\d+/\\d+ \\d+/\\d+$"));
        if (lat.isEmpty() && lon.isEmpty())
            ctx.PutError(item.Caption(),
                         QStringLiteral("位置情報(GPS)情報がない写真ファイルです。") + s->item + QStringLiteral("が「") + s->value
                             + QStringLiteral("」の場合は、位置情報(GPS)付の写真ファイルにする必要があります。"),
                         item.Key());
        else if (!triple.match(lat).hasMatch() || !triple.match(lon).hasMatch())
            ctx.PutError(item.Caption(), QStringLiteral("位置情報(GPS)情報が正常に取得できない写真ファイルです。"), item.Key());
    }
}

// ---- photo file checks of the window ----------------------------------------

bool pixelFieldsValid(const QString& minText, const QString& maxText)
{
    // Each field is judged by itself, so a minimum above the maximum is still accepted here.
    for (const QString& t : {minText.trimmed(), maxText.trimmed()}) {
        if (!t.isEmpty() && t != QLatin1String("0") && !isNumericText(t))
            return false;
    }
    return true;
}

void checkPixelRange(CheckContext& ctx, const QString& minText, const QString& maxText)
{
    const QString minT = minText.trimmed(), maxT = maxText.trimmed();
    // A minimum of "-1" turns the whole check off, whatever the maximum holds.
    if (minT == QLatin1String("-1") || !ctx.file.exists())
        return;
    const QString notSet = QStringLiteral("画素数チェックの範囲が正しく設定できていません。[チェック機能設定画面] を開いて設定を見直して再度チェックをしてください。");
    double minV = 0, maxV = 0;
    // An empty field leaves its value at 0, which counts as no bound from here on. If both bounds
    // end up at 0 the settings are reported instead of the image.
    const bool minOk = minT.isEmpty() || isNumericText(minT, &minV);
    const bool maxOk = maxT.isEmpty() || isNumericText(maxT, &maxV);
    if (!minOk || !maxOk) {
        ctx.PutError(kPixelLabel, notSet, QString());
        return;
    }
    const bool hasMin = minV != 0, hasMax = maxV != 0;
    if (!hasMin && !hasMax) {
        ctx.PutError(kPixelLabel, notSet, QString());
        return;
    }
    const imaging::ImageInfo& info = ctx.file.info();
    if (!info.ok)
        return;
    // Multiplied as double because the product of two int sizes could overflow.
    const double n = double(info.width) * double(info.height);
    // The count shown is in units of 10,000 pixels, and adding 0.9 before floor rounds most
    // fractions up. 1280 by 960 is 1,228,800 pixels, or 122.88 units, shown as 123, while an exact
    // 1200 stays 1200.
    const QString about = QString::number(qint64(std::floor(n / 10000.0 + 0.9)));
    const QString head = QStringLiteral("写真ファイルの画素数が設定画素");
    // The three cases exclude each other by which bounds are set, and a count equal to a bound
    // passes. With only a minimum of "100", 1024 by 768 has 786,432 pixels, fewer than 1,000,000,
    // and is reported as about 79.
    if (hasMin && !hasMax && n < minV * 10000.0)
        ctx.PutError(kPixelLabel, head + minT + QStringLiteral("万画素以下になっています(約") + about + QStringLiteral("万画素)"), QString());
    else if (hasMax && !hasMin && n > maxV * 10000.0)
        ctx.PutError(kPixelLabel, head + maxT + QStringLiteral("万画素以上になっています(約") + about + QStringLiteral("万画素)"), QString());
    else if (hasMin && hasMax && (n < minV * 10000.0 || n > maxV * 10000.0))
        ctx.PutError(kPixelLabel,
                     head + minT + QStringLiteral("～") + maxT + QStringLiteral("万画素の範囲外です。(約") + about + QStringLiteral("万画素)"),
                     QString());
}

void checkExifDate(CheckContext& ctx)
{
    if (!ctx.file.exists())
        return;
    // This is the same date test that specialPhoto uses, reported under a label of its own. The
    // key is empty because the finding concerns the file and not one item.
    const QString message = exifDateMessage(ctx.file);
    if (!message.isEmpty())
        ctx.PutError(QStringLiteral("Exifチェック"), message, QString());
}

void checkAuthenticity(CheckContext& ctx, AuthenticityChecker& checker)
{
    if (!ctx.file.exists())
        return;
    const QString ext = ctx.file.extension();
    if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg"))
        return;
    // Only the part before the first colon is the result code, so an answer such as "-1:text" is
    // read as "-1". Codes other than 0, -1 and -2, and an empty answer, produce no message.
    const QString code = checker.check(ctx.file.path()).section(QLatin1Char(':'), 0, 0).trimmed();
    QString message;
    if (code == QLatin1String("0"))
        message = QStringLiteral("[信憑性チェック] 画像、撮影日時 が正しくありません。");
    else if (code == QLatin1String("-1"))
        message = QStringLiteral("[信憑性チェック] 画像 が正しくありません。");
    else if (code == QLatin1String("-2"))
        message = QStringLiteral("[信憑性チェック] 撮影日時 が正しくありません。");
    if (!message.isEmpty())
        ctx.PutError(QStringLiteral("信憑性チェック"), message, QString());
}

} // namespace zv
