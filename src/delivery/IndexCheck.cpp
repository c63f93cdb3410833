/*
 * Checks the items of an album's index data against built-in tests and against rules from a rule
 * file. The rules come in through loadRules or setRules and must be there before run, which walks
 * the items: basicCheck tests presence, length, characters and file, then applyRule handles the
 * rules for that item. Findings go to the CheckContext under the display name, while troubles with
 * rule or code files are reported there as rule failures. basicCheck can also rewrite a value in
 * the tree, and code lists are cached in the object between items.
 */
#include "delivery/IndexCheck.h"

#include "delivery/CheckContext.h"
#include "delivery/DeliveryValidation.h"
#include "delivery/WorksExplanation.h"
#include "model/Album.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/LineFile.h"
#include "platform/Paths.h"
#include "xml/XmlHelpers.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace zv {

namespace {

const QString kNotDefined = QStringLiteral("要領・基準に定められた入力値が入力されていません。");
const QString kUnusableChars = QStringLiteral("\\  : / , ; * ? \" < > |");
// Shown for classes that permit a slash, so the list leaves it out.
const QString kUnusableCharsNoSlash = QStringLiteral("\\  : , ; * ? \" < > |");

// Accepts only the ASCII digits, so full-width digits fail, as does an empty text.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A CCYY-MM-DD text as a date (invalid otherwise).
QDate isoDate(const QString& text)
{
    // indexDateMessage also accepts eight bare digits, which the length test keeps out here:
    // "20240401" gives an invalid date, "2024-04-01" a valid one.
    return indexDateMessage(text).isEmpty() && text.trimmed().size() == 10
        ? QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"))
        : QDate();
}

} // namespace

// Returns an empty text for a good date and otherwise the message to show. The text is cut into
// year, month and day by position, then tested for digits and for calendar limits.
QString indexDateMessage(const QString& text)
{
    const QString shape = QStringLiteral("入力されている日付が'CCYY-MM-DD'形式になっていません");
    const QString v = text.trimmed();
    QString y, m, d;
    if (v.size() == 8) {
        y = v.left(4), m = v.mid(4, 2), d = v.mid(6, 2);
    } else if (v.size() == 10 && v.at(4) == QLatin1Char('-') && v.at(7) == QLatin1Char('-')) {
        y = v.left(4), m = v.mid(5, 2), d = v.mid(8, 2);
    } else {
        return shape;
    }
    // Eight characters that are not all digits count as a wrong shape; with the hyphens in place
    // the shape is right and the content is blamed.
    if (!allDigits(y) || !allDigits(m) || !allDigits(d))
        return v.size() == 8 ? shape : QStringLiteral("入力されている日付が正しくありません。確認して下さい。");
    const int year = y.toInt(), month = m.toInt(), day = d.toInt();
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        last = 30;
    else if (month == 2)
        last = QDate::isLeapYear(year) ? 29 : 28;
    // For "2023-02-29" the last day is 28, so 29 is refused. A month such as 13 keeps the last day
    // at 31 and is caught by its own test.
    if (year < 1900 || year > 2100 || month < 1 || month > 12 || day < 1 || day > last)
        return QStringLiteral("年月日が正しくありません。");
    return QString();
}

IndexCheck::IndexCheck(CheckContext& ctx, const WorksExplanation& works) : m_ctx(ctx), m_works(works)
{
    // Stays null without an album or index data, and run then ends at once. Otherwise it points
    // into the album's tree, which has to stay alive while this object is used.
    m_root = ctx.album && !ctx.album->indexData().isNull() ? ctx.album->indexData().root() : nullptr;
    m_displayName = works.caption;
}

void IndexCheck::setRules(const xmlNode* ruleSet)
{
    m_rules.load(ruleSet);
    // The rule set may name the index differently in messages; without that attribute the caption
    // of the works explanation stays.
    const QString jname = GetAttribute(ruleSet, QStringLiteral("jname"));
    if (!jname.isEmpty())
        m_displayName = jname;
}

// An empty name is no error: no rules are loaded and run performs the basic checks only. The other
// failures are reported and also leave the rules as they were.
void IndexCheck::loadRules(const QString& ruleFileName)
{
    const QString title = QStringLiteral("CheckIndex");
    if (ruleFileName.isEmpty())
        return;
    if (!files::isPlainName(ruleFileName)) {
        m_ctx.ruleFailure(title, QStringLiteral("チェックルールファイル名が不正です。(%1)").arg(ruleFileName));
        return;
    }
    const QString path = files::resolve(files::join(paths::programDir(), QStringLiteral("Def/") + ruleFileName));
    bool read = false;
    XmlParseError error;
    const XmlDocument doc = loadXmlQuietly(path, &error, &read);
    const xmlNodePtr ruleSet = doc.root() ? selectSingleNode(doc.get(), QStringLiteral("//CheckRule/INDEX")) : nullptr;
    if (!ruleSet) {
        // The parser's reason is added only if the file could be read; otherwise there was nothing
        // to parse.
        m_ctx.ruleFailure(title, QStringLiteral("チェックルールファイル") + path + QStringLiteral("が読めません。")
                                     + (read ? error.reason : QString()));
        return;
    }
    // The document is released on return, so whatever setRules keeps must not point into it.
    setRules(ruleSet);
}

// Looks the name up below the parent of the item, so a repeated group is compared with its own
// fields and not with those of another group.
QString IndexCheck::sibling(const indexdata::Item& item, const QString& name) const
{
    return indexdata::valueOf(item.parent, name);
}

// Gives the placeholder that the item's first FixLength rule exempts, so that the message for a
// missing number can tell the user what to enter.
QString IndexCheck::exceptionOfFixLength(const QString& itemName) const
{
    for (const Rule* r : m_rules.of(itemName)) {
        if (r->element == QLatin1String("FixLength"))
            return r->attr("exception");
    }
    return QString();
}

void IndexCheck::put(const indexdata::Item& item, const QString& message)
{
    m_ctx.PutError2(m_displayName, item.name, item.number, message);
}

// Returns false only when step asks to stop; findings do not affect the result. An empty step is
// allowed and means no progress reports.
bool IndexCheck::run(const std::function<bool(const QString&)>& step)
{
    if (!m_root)
        return true;
    // The CORINS version has to be settled before the items are checked, because inCodeList picks
    // its files by it. One such rule is enough, so the user is told once.
    for (const Rule& r : m_rules.rules) {
        if (r.element == QLatin1String("CORINS")) {
            // Only the first character counts: "5.0" selects 5, while an empty value or "7.0"
            // falls back to 6.
            const QString v = indexdata::valueOf(m_root, QStringLiteral("CORINSバージョン番号")).left(1);
            m_corinsVersion = v == QLatin1String("5") || v == QLatin1String("6") ? v : QStringLiteral("6");
            showMessage(QString(), QStringLiteral("CORINS入力チェックはバージョン") + m_corinsVersion
                                       + QStringLiteral("で行います"),
                        MessageIcon::Information);
            break;
        }
    }
    const QList<indexdata::Item> items = indexdata::items(m_root);
    // Taken by value, because the item's text is refreshed below.
    for (indexdata::Item item : items) {
        if (step && !step(QStringLiteral("現在、") + m_displayName + QStringLiteral(" : ") + item.name
                          + QStringLiteral("をチェック中です")))
            return false;
        const IndexItemSetting* setting = m_works.item(item.name);
        basicCheck(item, setting);
        // basicCheck may have replaced characters in the tree, so the value is read again and the
        // rules see the corrected text.
        item.value = GetAttribute(item.element, QStringLiteral("Value"));
        for (const Rule* rule : m_rules.of(item.name))
            applyRule(*rule, item, setting);
    }
    return true;
}

// The setting may be null for an item the works explanation does not know; then only the general
// character test applies. Findings add up, so one value can get several messages.
void IndexCheck::basicCheck(const indexdata::Item& item, const IndexItemSetting* setting)
{
    const QString& value = item.value;
    if (setting && setting->essential && value.trimmed().isEmpty()) {
        const QString required = QStringLiteral("必須項目です。");
        // These two items are left without a message even when they are marked essential and
        // empty.
        if (item.name == QStringLiteral("等級") || item.name == QStringLiteral("地図情報レベル"))
            ;
        else if (item.name == QStringLiteral("設計書コード"))
            put(item, required + QStringLiteral("設計書コードがない業務は「0」を入力してください。"));
        else if (item.name == QStringLiteral("受注者コード"))
            put(item, required + QStringLiteral("受注者コードをもたない場合は「0」を入力してください。"));
        else if (item.name == QStringLiteral("TECRIS登録番号"))
            put(item, required + QStringLiteral("TECRISに登録されていない業務は「") + exceptionOfFixLength(item.name)
                          + QStringLiteral("」を入力してください。"));
        else
            put(item, required);
    }
    // Tested without trimming, so a value of blanks alone still goes through the character tests.
    if (value.isEmpty())
        return;
    // Exempts these items from the length and class limits only; the general character test and
    // the file test still run.
    const bool exempt = item.name == QStringLiteral("対象工種-数値") || item.name == QStringLiteral("測地系");
    if (setting && !exempt && setting->length > 0 && characterCount(value) > setting->length)
        put(item, QStringLiteral("入力データの文字数が規定の文字数") + QString::number(setting->length)
                      + QStringLiteral("に合っていません"));

    const QString cls = setting && !exempt ? setting->characterClass : QString();
    // Kept outside the lambda, which runs per character, so that a value with several forbidden
    // characters gets this message once.
    bool unusableReported = false;
    auto classTest = [&](const QString& c) -> QString {
        const bool wide = isDoubleByte(c);
        const QString wideMessage = QStringLiteral("全角文字 '") + c + QStringLiteral("'が使用されています");
        if (cls.startsWith(QStringLiteral("半角数字"))) {
            // What follows the four characters of "半角数字" is an extra permitted character: the
            // class "半角数字-" gives "-". With nothing after them no character can equal the empty
            // separator.
            const QString separator = cls.mid(4);
            if (wide)
                return wideMessage;
            if (!allDigits(c) && c != separator)
                return QStringLiteral("半角数字以外の文字 '") + c + QStringLiteral("'が使用されています");
        } else if (cls == QStringLiteral("半角英数字")) {
            if (wide)
                return wideMessage;
        } else if (cls == QStringLiteral("半角英数大文字")) {
            if (c.size() == 1 && c.at(0) >= QLatin1Char('a') && c.at(0) <= QLatin1Char('z'))
                return QStringLiteral("英字の小文字 '") + c + QStringLiteral("'が使用されています");
            if (wide)
                return wideMessage;
        } else if (cls.startsWith(QStringLiteral("全角文字(フォルダ名"))) {
            // A class that also mentions file names forbids the slash. One for folder names alone
            // lets "A/B" pass.
            const bool noFiles = cls.contains(QStringLiteral("ファイル名"));
            static const QString unusable = QStringLiteral("\\:/,;*?\"<>|");
            if (!unusableReported && c.size() == 1 && unusable.contains(c) && (noFiles || c != QLatin1String("/"))) {
                unusableReported = true;
                return QStringLiteral("この入力欄に次の文字は使えません。") + QLatin1Char('\r')
                    + (noFiles ? kUnusableChars : kUnusableCharsNoSlash);
            }
        }
        return QString();
    };
    // A separator allowed after "半角数字" is tested by the class test, not by the ranges of "cod.xml".
    const QString codClass = cls == QStringLiteral("半角数字") ? cls : QStringLiteral("半角英数字");
    // The context's character table is dereferenced without a test, so it must be set before run.
    const CharacterFindings f = checkValueCharacters(value, *m_ctx.characters, codClass, m_ctx.autoReplace, classTest);
    for (const QString& message : f.messages)
        put(item, message);
    // The corrected text goes straight into the index tree, and m_replaced records that the tree
    // has changed.
    if (f.replaced) {
        setAttribute(item.element, QStringLiteral("Value"), f.value);
        m_replaced = true;
    }

    if (setting && setting->isFile) {
        const QString path = indexdata::fileBelowAlbum(*m_ctx.album, value);
        // A value that cannot be resolved to a path below the album is reported like a file that
        // does not exist.
        if (path.isEmpty() || !QFileInfo(path).isFile())
            put(item, QStringLiteral("[") + m_displayName + QStringLiteral("] ") + value + QStringLiteral(" は存在しません。"));
    }
}

// Tells whether the value is among the codes of at least one list, and sets listName for the
// caller's message. With no list named the value is accepted.
bool IndexCheck::inCodeList(const Rule& rule, const IndexItemSetting* setting, const QString& value, QString* listName)
{
    // Lists named by the rule take precedence; those of the item's setting are used only if the
    // rule names none.
    QStringList names = rule.attr("File").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty() && setting)
        names = setting->codeLists;
    *listName = rule.attr("Name").isEmpty() ? (names.isEmpty() ? QString() : names.first()) : rule.attr("Name");
    if (names.isEmpty())
        return true;
    bool anyList = false;
    for (QString name : names) {
        name = name.trimmed();
        // For version 6 a "6" is put before the extension, so "code.ini" becomes "code6.ini". The
        // plain name is kept if no such file exists.
        if (rule.element == QLatin1String("CORINS") && m_corinsVersion == QLatin1String("6")) {
            const int dot = int(name.lastIndexOf(QLatin1Char('.')));
            const QString current = dot > 0 ? name.left(dot) + QLatin1Char('6') + name.mid(dot) : name + QLatin1Char('6');
            if (files::isPlainName(current) && QFileInfo(programIniFile(current)).isFile())
                name = current;
        }
        // Loaded once per name. A list that could not be read is cached as empty, which keeps its
        // failure from being reported again for later values.
        if (!m_codeLists.contains(name)) {
            QStringList codes;
            const linefile::Content content =
                files::isPlainName(name) ? linefile::read(programIniFile(name)) : linefile::Content();
            if (!content.ok) {
                m_ctx.ruleFailure(rule.element, QStringLiteral("コード表ファイル") + name + QStringLiteral("がありません"));
            } else {
                static const QRegularExpression fieldEnd(QStringLiteral("[,=\t]"));
                for (const QString& line : content.lines) {
                    // Only the first field is the code: the lines "01,abc", "01=abc" and a
                    // tab-separated one each give "01".
                    if (!line.isEmpty())
                        codes << line.section(fieldEnd, 0, 0).trimmed();
                }
            }
            m_codeLists.insert(name, codes);
        }
        const QStringList& codes = m_codeLists[name];
        // One list with codes is enough to hold the value to account, even if others could not be
        // read.
        anyList = anyList || !codes.isEmpty();
        if (codes.contains(value.trimmed()))
            return true;
    }
    // Without a readable list (reported once) the value is not held against it.
    return !anyList;
}

// Checks the XML file that the value names against the DTD lying beside it. A value without an
// existing file is passed over here, and the various failures share one message.
void IndexCheck::verify(const Rule& rule, const indexdata::Item& item)
{
    const QString value = item.value.trimmed();
    if (value.isEmpty())
        return;
    // The rule's "path" attribute is not a folder itself but the name of the neighbouring item
    // that holds it.
    const QString folder = sibling(item, rule.attr("path"));
    const QString path = indexdata::fileBelowAlbum(*m_ctx.album, folder.isEmpty() ? value : folder + QLatin1Char('\\') + value);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A rule may be limited to one file name, compared without regard to case; other files are
    // then skipped.
    if (!rule.attr("File").isEmpty() && rule.attr("File").compare(value, Qt::CaseInsensitive) != 0)
        return;
    const QString message = QStringLiteral("XMLの構成が要領・基準に準拠していません。");
    const XmlDocument doc = loadXmlQuietly(path);
    const xmlDtdPtr subset = doc.get() ? doc.get()->intSubset : nullptr;
    // The document type's system identifier must be a plain name, so a document without one, or
    // with a path or URL, gets the message.
    const QString dtdName = subset ? fromXmlChar(subset->SystemID) : QString();
    // The DTD is taken from local disk beside the file only.
    QString dtdText;
    // The order matters: the name is tested before it becomes part of a path, and dtdText is
    // filled before the validation uses it.
    if (!doc.root() || !files::isPlainName(dtdName)
        || !readDtdText(files::resolve(QFileInfo(path).absolutePath() + QLatin1Char('/') + dtdName), &dtdText)
        || !validateAgainstDtd(doc.get(), dtdText).isEmpty())
        put(item, message);
}

// Chooses the test by the rule's element name; a name with no branch is ignored. Tests on the
// entered value generally skip an empty one, since basicCheck reports missing items, whereas the
// rules about combinations of items look at neighbours instead.
void IndexCheck::applyRule(const Rule& r, const indexdata::Item& item, const IndexItemSetting* setting)
{
    const QString& e = r.element;
    const QString value = item.value;
    const QString v = value.trimmed();
    double number = 0;
    if (e == QLatin1String("Date")) {
        if (!v.isEmpty()) {
            const QString m = indexDateMessage(v);
            if (!m.isEmpty())
                put(item, m);
        }
    } else if (e == QLatin1String("Time")) {
        static const QRegularExpression time(QStringLiteral("^[0-9]{2}:[0-9]{2}$"));
        // Tests the shape only, and on the untrimmed value, so blanks around the time are
        // reported.
        if (!v.isEmpty() && !time.match(value).hasMatch())
            put(item, QStringLiteral("入力されている時刻が'HH:MM'形式になっていません"));
    } else if (e == QLatin1String("FixLength")) {
        // The exception is a placeholder of another length: with length 10 and exception "0", both
        // "0" and a ten-character value pass.
        if (!v.isEmpty() && v != r.attr("exception") && characterCount(value) != r.attr("length").toInt())
            put(item, QStringLiteral("要領・基準に定められた入力文字数：") + r.attr("length") + QStringLiteral(" 文字で入力されていません。"));
    } else if (e == QLatin1String("Integer")) {
        static const QRegularExpression integer(QStringLiteral("^[-+]?[0-9]+$"));
        if (!v.isEmpty() && !integer.match(v).hasMatch())
            put(item, QStringLiteral("この項目には整数値を入力してください。"));
    } else if (e == QLatin1String("ValueRange")) {
        const QStringList range = r.attr("Range").split(QLatin1Char(';'));
        double lo = 0, hi = 0;
        // With "0;100" both ends are allowed. A malformed range switches the test off, and a value
        // that is not a number is not reported here.
        if (range.size() == 2 && isNumericText(range.at(0), &lo) && isNumericText(range.at(1), &hi)
            && isNumericText(v, &number) && (number < lo || number > hi))
            put(item, QStringLiteral("この項目は「") + range.at(0) + QStringLiteral("」～「") + range.at(1)
                          + QStringLiteral("」の範囲で入力してください"));
    } else if (e == QLatin1String("ListCheck")) {
        if (v.isEmpty())
            return;
        const QString kind = r.attr("Kind");
        if (kind == QLatin1String("0") || kind == QLatin1String("4")) {
            // These kinds give a range such as "1:5", ends included. Unlike ValueRange, a value
            // that is not a number is reported.
            const QStringList ends = r.attr("ListValue").split(QLatin1Char(':'));
            double lo = 0, hi = 0;
            if (ends.size() == 2 && isNumericText(ends.at(0), &lo) && isNumericText(ends.at(1), &hi)
                && (!isNumericText(v, &number) || number < lo || number > hi))
                put(item, kNotDefined + QStringLiteral("「") + ends.at(0) + QStringLiteral("」～「") + ends.at(1)
                              + QStringLiteral("」") + QStringLiteral("の範囲内の値を入力してください。"));
        } else {
            // Other kinds list the permitted values, separated by semicolons, and need an exact
            // match.
            const QStringList values = r.attr("ListValue").split(QLatin1Char(';'));
            if (!values.contains(v))
                put(item, kNotDefined + quotedValues(values, QStringLiteral("、")) + QStringLiteral("のいづれかを入力してください。"));
        }
    } else if (e == QLatin1String("FixValue")) {
        // "a/b" lists the fixed values; a MIME type stays one value.
        const QString fixed = r.attr("value");
        const QStringList values = fixed == QLatin1String("image/jpeg") ? QStringList{fixed} : fixed.split(QLatin1Char('/'));
        if (!v.isEmpty() && !values.contains(v))
            put(item, kNotDefined + quotedValues(values, QString())
                          + (values.size() == 1 ? QStringLiteral("を入力してください。") : QStringLiteral("のいづれかを入力してください。")));
    } else if (e == QLatin1String("BrankValue")) {
        if (!v.isEmpty())
            put(item, QStringLiteral("要領・基準で空欄であることが定められています。空欄にしてください。"));
    } else if (e == QLatin1String("InputCombi")) {
        QStringList names;
        for (const char* a : {"head", "ini1", "ini2"}) {
            if (!r.attr(a).isEmpty())
                names << r.attr(a);
        }
        // One filled item among those named is enough; the message appears only if all of them are
        // blank.
        bool any = false;
        for (const QString& n : names)
            any = any || !sibling(item, n).trimmed().isEmpty();
        if (!any)
            put(item, names.join(QLatin1Char(',')) + QStringLiteral("のいずれにもデータが入力されていません"));
    } else if (e == QLatin1String("KoSyuSai")) {
        // The rule applies only if the item named by head1 holds one of the condition's values.
        // Then a message follows for each blank item of head2, filed under the current item.
        if (!r.attr("condition").split(QLatin1Char(';')).contains(sibling(item, r.attr("head1")).trimmed()))
            return;
        for (const QString& name : r.attr("head2").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (sibling(item, name).trimmed().isEmpty())
                put(item, name + QStringLiteral("が入力されていません。"));
        }
    } else if (e == QLatin1String("foldername") || e == QLatin1String("FolNameCheck1") || e == QLatin1String("FolNameCheck2")) {
        // The prefix is escaped, so it is matched literally. With prefix "REPORT", "REPORT001"
        // passes and "REPORT1" does not.
        const QRegularExpression rule(QLatin1Char('^') + QRegularExpression::escape(r.attr("prefix")) + QStringLiteral("[0-9]{3}$"));
        if (!v.isEmpty() && !rule.match(v).hasMatch())
            put(item, QStringLiteral("フォルダ名が命名規則に準拠していません"));
    } else if (e == QLatin1String("LDRExist")) {
        if (v.isEmpty() || !isNumericText(v))
            return;
        const xmlNodePtr ledger = selectSingleNode(m_root, r.attr("Key"));
        const xmlNodePtr first = ledger ? firstChildElement(ledger) : nullptr;
        // The ledger counts as filled when its first child element has content of some kind; an
        // empty element alone does not.
        const bool present = first && first->children;
        if (v == QLatin1String("0") && present)
            put(item, QStringLiteral("台帳データが入力されています。1を記入してください。"));
        else if (v == QLatin1String("1") && !present)
            put(item, QStringLiteral("台帳データが入力されていません。0を記入してください。"));
    } else if (e == QLatin1String("OrigFileType")) {
        const QStringList formats = r.attr("Value").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Takes what follows the last dot, so "a.b.PDF" is compared as "PDF". A name without a dot
        // has an empty extension and matches no listed format.
        const QString ext = v.contains(QLatin1Char('.')) ? v.section(QLatin1Char('.'), -1) : QString();
        bool found = false;
        for (const QString& f : formats)
            found = found || f.trimmed().compare(ext, Qt::CaseInsensitive) == 0;
        if (!v.isEmpty() && !formats.isEmpty() && !found)
            put(item, QStringLiteral("ファイルフォーマットは") + r.attr("Value") + QStringLiteral("のいずれかにして下さい。"));
    } else if (e == QLatin1String("EizenSeika")) {
        // Works on empty values only: the item becomes required as soon as one of the groups has
        // "1" in its target field, and is reported once however many do.
        if (!v.isEmpty())
            return;
        for (xmlNodePtr g : indexdata::groups(m_root, r.attr("Taisho"))) {
            if (indexdata::valueOf(g, r.attr("Target")).trimmed() == QLatin1String("1")) {
                put(item, QStringLiteral("電子成果物有りの場合、必須項目です"));
                break;
            }
        }
    } else if (e == QLatin1String("FI_DateOrder")) {
        // Kind "2" looks for the other date one level higher, among the items around the group
        // that holds this one.
        const xmlNode* holder = r.attr("Kind") == QLatin1String("2") && item.parent ? item.parent->parent : item.parent;
        const QDate mine = isoDate(v);
        const QDate other = isoDate(indexdata::valueOf(holder, r.attr("head2")));
        // Equal dates are in order. If either date is missing or not in the hyphenated form, no
        // order is judged.
        if (mine.isValid() && other.isValid() && other < mine)
            put(item, item.name + QLatin1Char(':') + r.attr("head2") + QStringLiteral("の日付の前後の順番が間違っています"));
    } else if (e == QLatin1String("FileSizeEx")) {
        const QString path = indexdata::fileBelowAlbum(*m_ctx.album, v);
        double mb = 0;
        if (path.isEmpty() || !isNumericText(r.attr("Value"), &mb))
            return;
        const QFileInfo fi(path);
        // A quarter above the stated size is tolerated: for a Value of 10 the limit is 12.5 MB, or
        // 13107200 bytes. Only files with the extension in Kind are measured.
        if (fi.isFile() && fi.suffix().compare(r.attr("Kind"), Qt::CaseInsensitive) == 0
            && double(fi.size()) > 1.25 * mb * 1024.0 * 1024.0)
            put(item, fi.fileName() + QStringLiteral("ファイルの容量は") + r.attr("Value") + QStringLiteral("MB程度を上限としてください"));
    } else if (e == QLatin1String("CComparison2")) {
        const QString a = sibling(item, r.attr("head1")).trimmed();
        const QString b = sibling(item, r.attr("head2")).trimmed();
        double x = 0, y = 0;
        // The first value must not exceed the second. If either is 99999999 or not a number, the
        // pair is skipped. The message is filed under the item of head1, which is why put is not
        // used.
        if (isNumericText(a, &x) && isNumericText(b, &y) && a != QLatin1String("99999999") && b != QLatin1String("99999999")
            && x > y)
            m_ctx.PutError2(m_displayName, r.attr("head1"), item.number,
                            r.attr("head1") + QStringLiteral("に") + r.attr("head2") + QStringLiteral("以上の座標値が入力されています"));
    } else if (e == QLatin1String("CoLimmit")) {
        if (v.isEmpty() || v == r.attr("Exception") || !isNumericText(v, &number))
            return;
        const QString system = r.attr("System"), direction = r.attr("Direction");
        double lo = 0, hi = 0;
        // Both systems hold the same limits: 122 + 55/60 + 59/3600 is 122.9330556, written 1225559
        // with degrees, minutes and seconds run together. Change them in pairs. Another system or
        // direction ends the test.
        if (direction == QLatin1String("WE") && system == QLatin1String("decimal")) lo = 122.9330556, hi = 153.9866667;
        else if (direction == QLatin1String("WE") && system == QLatin1String("Degree")) lo = 1225559, hi = 1535912;
        else if (direction == QLatin1String("NS") && system == QLatin1String("decimal")) lo = 20.42055556, hi = 45.55527778;
        else if (direction == QLatin1String("NS") && system == QLatin1String("Degree")) lo = 202514, hi = 453319;
        else return;
        if (number < lo || number > hi)
            put(item, QStringLiteral("設定されている座標値が日本の国土を含む境界座標の範囲外になっています。"));
    } else if (e == QLatin1String("Verify")) {
        verify(r, item);
    } else if (e == QLatin1String("SearchStr")) {
        if (v.isEmpty())
            return;
        const QString file = r.attr("File");
        const XmlDocument doc = files::isPlainName(file) ? loadXmlQuietly(programIniFile(file)) : XmlDocument();
        if (!doc.root()) {
            m_ctx.ruleFailure(QStringLiteral("SearchStr"), programIniFile(file) + QStringLiteral("がありません"));
            return;
        }
        for (xmlNodePtr entry : childElements(doc.root())) {
            // Only the first entry that lists this item decides; an item without an entry gets no
            // message.
            if (!GetAttribute(entry, QStringLiteral("Name")).split(QLatin1Char(';')).contains(item.name))
                continue;
            bool found = false;
            for (xmlNodePtr c : childElements(entry)) {
                const QString name = GetAttribute(c, QStringLiteral("Name"));
                // An entry's text need only occur somewhere in the value. Empty names are skipped,
                // because every text contains the empty one and the test would always succeed.
                found = found || (!name.isEmpty() && v.contains(name));
            }
            if (!found)
                put(item, r.attr("Kind") == QLatin1String("1")
                              ? QStringLiteral("電子納品運用ガイドライン(案)に記載されていない内容が記述されています")
                              : QString());
            break;
        }
    } else if (e == QLatin1String("CorinsVersion")) {
        const QDate from = QDate::fromString(r.attr("Date"), QStringLiteral("yyyy-MM-dd"));
        const QDate at = isoDate(sibling(item, r.attr("Key")));
        // The required value applies from the given day on, that day included, judged by the date
        // in the neighbouring item. If either date is unusable the rule is skipped.
        if (!v.isEmpty() && v != r.attr("Value") && from.isValid() && at.isValid() && at >= from)
            put(item, kNotDefined + QStringLiteral("平成17年10月以降は") + r.attr("Value") + QStringLiteral("を入力してください。"));
    } else if (e == QLatin1String("TECRIS") || e == QLatin1String("CORINS") || e == QLatin1String("AGRIS")) {
        QString listName;
        // inCodeList sets listName before it returns, so the message can name the list that was
        // searched.
        if (!v.isEmpty() && !inCodeList(r, setting, v, &listName))
            put(item, e + QStringLiteral("・") + listName + QStringLiteral("にないデータが入力されています"));
    }
}

} // namespace zv
