/*
 * Supplies shared parts of the data check: cached facts about a photo file, result rows, rules
 * grouped by their "head" attribute and the character test of a value. File facts are read on
 * first request and then kept, so later changes to the file go unnoticed by the same object.
 * Result rows go to the shared results list, and in PutError the current photo decides whether a
 * row belongs to a photo or to the album.
 */
#include "delivery/CheckContext.h"

#include "model/Photo.h"
#include "platform/Interaction.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

void PhotoFileFacts::stat()
{
    if (m_statted)
        return;
    // Set before the test, so a missing file is remembered as well and not looked up again.
    m_statted = true;
    const QFileInfo fi(m_path);
    m_exists = !m_path.isEmpty() && fi.isFile();
    if (m_exists) {
        m_size = fi.size();
        m_modified = fi.lastModified();
    }
}

bool PhotoFileFacts::exists()
{
    stat();
    return m_exists;
}

qint64 PhotoFileFacts::size()
{
    stat();
    return m_size;
}

QDateTime PhotoFileFacts::modified()
{
    stat();
    return m_modified;
}

const imaging::ImageInfo& PhotoFileFacts::info()
{
    // A missing file yields a default ImageInfo, which is cached like a real one; callers that
    // must tell the two apart ask exists().
    if (!m_info)
        m_info = exists() ? imaging::readImageInfo(m_path) : imaging::ImageInfo();
    return *m_info;
}

const imaging::Metadata& PhotoFileFacts::metadata()
{
    if (!m_metadata)
        m_metadata = exists() ? imaging::Metadata::read(m_path) : imaging::Metadata();
    return *m_metadata;
}

QString PhotoFileFacts::extension() const
{
    const int dot = int(m_path.lastIndexOf(QLatin1Char('.')));
    const int slash = int(m_path.lastIndexOf(QLatin1Char('/')));
    // The dot must follow the last slash: "a/P1.JPG" gives "jpg", while "a.b/photo" gives an empty
    // text. With neither dot nor slash both positions are -1, which is empty too.
    return dot > slash ? m_path.mid(dot + 1).toLower() : QString();
}

// Without a current photo the row is marked as an album row and its title, file name and photo key
// are not set.
void CheckContext::PutError(const QString& item, const QString& message, const QString& itemKey)
{
    CheckRow row;
    if (photo) {
        row.cells[CheckRow::Target] = checktarget::Photo;
        row.cells[CheckRow::Title] = photo->propertyList().value(photokeys::PhotoTitle);
        row.cells[CheckRow::FileName] = photo->PhotoFileName();
        row.photoKey = photo->key();
    } else {
        row.cells[CheckRow::Target] = checktarget::Album;
    }
    row.cells[CheckRow::Item] = item;
    row.cells[CheckRow::Message] = message;
    row.itemKey = itemKey;
    results->append(std::move(row));
}

// The current photo plays no part here. The item name fills both the file name cell and the key,
// and the number goes into the item cell as text.
void CheckContext::PutError2(const QString& displayName, const QString& itemName, int number,
                             const QString& message)
{
    CheckRow row;
    row.cells[CheckRow::Target] = displayName;
    row.cells[CheckRow::FileName] = itemName;
    row.cells[CheckRow::Item] = QString::number(number);
    row.cells[CheckRow::Col] = QStringLiteral("4");
    row.cells[CheckRow::Message] = message;
    row.itemKey = itemName;
    results->append(std::move(row));
}

void CheckContext::ruleFailure(const QString& title, const QString& text)
{
    // A faulty rule can fail again for each photo; remembering title and text together shows the
    // same message only once, while a different text under the same title still appears.
    if (reported.contains(title + QLatin1Char('\n') + text))
        return;
    reported.insert(title + QLatin1Char('\n') + text);
    showMessage(title, text, MessageIcon::Error);
}

// Compares the shooting time in the Exif data with the file's modification time. An empty result
// means they agree; otherwise it is the message to report.
QString exifDateMessage(PhotoFileFacts& file)
{
    const QString unreadable =
        QStringLiteral("[写真の撮影日]が取得できません。Exif情報がある写真ファイルか確認して下さい。");
    const QString ext = file.extension();
    // Tested before metadata(), so files of other types are not read for Exif data.
    if (ext != QLatin1String("jpg") && ext != QLatin1String("jpeg") && ext != QLatin1String("tif")
        && ext != QLatin1String("tiff"))
        return unreadable;
    const imaging::Metadata& meta = file.metadata();
    QString text = meta.exif(QStringLiteral("Exif.Photo.DateTimeOriginal")).trimmed();
    // The fallback applies only when the first tag is empty; a malformed first tag is reported as
    // unreadable.
    if (text.isEmpty())
        text = meta.exif(QStringLiteral("Exif.Image.DateTime")).trimmed();
    static const QRegularExpression form(QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    // The pattern checks only the digits' layout; the conversion rejects impossible dates such as
    // month 13.
    const QDateTime shot = m.hasMatch() ? QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                                        : QDateTime();
    if (!shot.isValid())
        return unreadable;
    const QDateTime modified = file.modified();
    // A difference of 10 seconds in either direction still passes, 11 does not.
    if (qAbs(shot.secsTo(modified)) <= 10)
        return QString();
    const QString shotText = m.captured(1) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(3)
        + QLatin1Char(' ') + m.captured(4) + QLatin1Char(':') + m.captured(5) + QLatin1Char(':') + m.captured(6);
    return QStringLiteral("[写真の撮影日]と、管理項目「撮影年月日」が違います。") + QLatin1Char('\r') + QLatin1Char('(')
        + shotText + QStringLiteral(") (") + modified.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QLatin1Char(')');
}

bool isNumericText(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The output is written only on success, so a caller's default survives empty or non-numeric
    // text.
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace zv

#include "delivery/StrConv.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

namespace zv {

namespace {

QString prohibitedMessage(const QString& c)
{
    return QStringLiteral("利用禁止文字 '") + c + QStringLiteral("'が使用されています。");
}

const QString kReplaced = QStringLiteral("自動的に文字を置換しました。");

} // namespace

// Tests a value unit by unit and builds the replaced text alongside. Messages are added per
// occurrence, so a character used twice is reported twice. classTest is optional and adds its own
// messages independently of the tables.
CharacterFindings checkValueCharacters(const QString& value, const ProhibitedCharacters& characters,
                                       const QString& className, bool autoReplace,
                                       const std::function<QString(const QString&)>& classTest)
{
    CharacterFindings f;
    QStringList inserted;
    f.value.reserve(value.size());
    for (const QString& c : checkCharacters(value)) {
        if (classTest) {
            const QString classMessage = classTest(c);
            if (!classMessage.isEmpty())
                f.messages << classMessage;
        }
        const ProhibitedCharacters::Verdict verdict = characters.checkWithClass(c, className);
        QString replacement;
        // An allowed character is never replaced, and without autoReplace no replacement is looked
        // up. One without a replacement text stays in the value.
        const bool replace = verdict != ProhibitedCharacters::Verdict::Allowed && autoReplace
            && strconv::replacementFor(c, &replacement);
        if (verdict == ProhibitedCharacters::Verdict::Prohibited)
            f.messages << prohibitedMessage(c) + (replace ? kReplaced : QString());
        else if (verdict == ProhibitedCharacters::Verdict::Punctuation && replace)
            f.messages << QStringLiteral("文字 '") + c + QStringLiteral("'が使用されています。") + kReplaced;
        if (replace) {
            f.value += replacement;
            inserted << replacement;
            f.replaced = true;
        } else {
            f.value += c;
        }
    }
    // A replacement text is held to the same rules as typed text.
    for (const QString& text : inserted) {
        // Inserted text is only reported, not replaced again, so replacements cannot chain.
        for (const QString& c : checkCharacters(text)) {
            if (characters.checkWithClass(c, className) == ProhibitedCharacters::Verdict::Prohibited)
                f.messages << prohibitedMessage(c);
        }
    }
    return f;
}

void CheckRuleSet::load(const xmlNode* parent, const QString& skip)
{
    clear();
    for (xmlNodePtr e : childElements(parent)) {
        Rule r;
        r.element = nodeName(e);
        if (!skip.isEmpty() && r.element == skip)
            continue;
        for (xmlAttrPtr a = e->properties; a; a = a->next)
            r.attributes.insert(fromXmlChar(a->name), GetAttribute(e, fromXmlChar(a->name)));
        // The size before push_back is the index of the rule about to be added. Indices stay right
        // while the list grows, and within one head they keep document order.
        byHead[r.attr("head")].push_back(int(rules.size()));
        rules.push_back(std::move(r));
    }
}

void CheckRuleSet::clear()
{
    rules.clear();
    byHead.clear();
}

// The pointers lead into `rules` and are valid only until the next load or clear. An unknown head
// gives an empty list.
std::vector<const CheckRuleSet::Rule*> CheckRuleSet::of(const QString& head) const
{
    std::vector<const Rule*> out;
    const auto it = byHead.constFind(head);
    if (it != byHead.constEnd()) {
        for (int i : it.value())
            out.push_back(&rules[size_t(i)]);
    }
    return out;
}

// "A" and "B" with the separator "、" give "「A」、「B」"; an empty list gives an empty text.
QString quotedValues(const QStringList& values, const QString& separator)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << QStringLiteral("「") + v + QStringLiteral("」");
    return quoted.join(separator);
}

QString programIniFile(const QString& name)
{
    return files::resolve(files::join(paths::programDir(), QStringLiteral("IniFiles/") + name));
}

// Uses the same digits as CodeCheckXML, for callers that pass a class name to checkWithClass. The
// two mappings have to stay in step, and an empty result means no class test.
QString codClassOfDataType(const QString& dataType)
{
    const QChar c = dataType.isEmpty() ? QChar() : dataType.at(0);
    if (c == QLatin1Char('1'))
        return QStringLiteral("半角数字");
    if (c == QLatin1Char('2') || c == QLatin1Char('3') || c == QLatin1Char('4'))
        return QStringLiteral("半角英数字");
    return QString();
}

// Only surrogate pairs are merged here, unlike in checkCharacters: "ｶﾞ" counts as two characters,
// not one.
int characterCount(const QString& value)
{
    int n = 0;
    for (int i = 0; i < value.size(); ++i) {
        if (value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

} // namespace zv
