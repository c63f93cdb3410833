/*
 * Checks one album for delivery and gathers the findings as rows of m_results. setAlbum loads the
 * character tables, the works explanation and the template's rules; run then checks the index data
 * or the album items, the photos isChecked admits and, if asked, the rendered XML against its
 * DTDs. Items pass through CheckProperty, and the parts report through the shared m_ctx, which
 * names the photo at hand. Replacements change the values in memory first and are stored
 * afterwards; if storing fails, the old values return and the rows lose their replacement ending.
 */
#include "delivery/DataCheck.h"

#include "delivery/AlbumPersisterXml.h"
#include "delivery/CheckComponents.h"
#include "delivery/CheckContext.h"
#include "delivery/DeliveryValidation.h"
#include "delivery/IndexCheck.h"
#include "delivery/ManagementFiles.h"
#include "delivery/StandardCatalogue.h"
#include "delivery/StrConv.h"
#include "delivery/TemplateRules.h"
#include "model/Album.h"
#include "model/AlbumTemplate.h"
#include "model/PhotoColumns.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "store/DatabaseAlbumStore.h"
#include "xml/XmlHelpers.h"

#include <QDate>
#include <QRegularExpression>

namespace zv {

namespace {

const QString kTitle = QStringLiteral("電子納品データチェック");
const QString kCrLf = QStringLiteral("\r\n");
// withdrawReplacements knows a replaced row by this ending alone, so it has to equal the ending of
// the messages written for replacements.
const QString kReplacedSuffix = QStringLiteral("自動的に文字を置換しました。");

// Pads to at least two digits: 7 gives "07", 120 stays "120".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isEightDigitDate(const QString& v)
{
    if (v.size() != 8)
        return false;
    for (QChar c : v) {
        // isDigit also accepts digits of other scripts, such as full-width ones; the second test
        // limits them to ASCII.
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    }
    return QDate::fromString(v, QStringLiteral("yyyyMMdd")).isValid();
}

// Tests the shape alone: "2024-02-30" passes here, and checkDate then finds that the day does not
// exist.
bool isIsoShaped(const QString& v)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    return shape.match(v).hasMatch();
}

// Takes the replacement ending off the rows from `firstRow` on.
void withdrawReplacements(CheckResultModel& results, int firstRow)
{
    // firstRow is the row count taken before the values in question were checked, so earlier rows,
    // which belong to other items, keep their ending.
    for (int r = firstRow; r < results.count(); ++r) {
        const QString message = results.row(r)[CheckRow::Message];
        if (message.endsWith(kReplacedSuffix))
            results.setCell(r, CheckRow::Message, message.left(message.size() - kReplacedSuffix.size()));
    }
}

} // namespace

DataCheck::DataCheck() : m_rules(std::make_unique<TemplateRules>()), m_ctx(std::make_unique<CheckContext>()) {}
DataCheck::~DataCheck() = default;

// Checking the whole album also turns m_isCheckXML on; passing false leaves that flag as it is.
void DataCheck::setIsAllAlbum(bool value)
{
    m_isAllAlbum = value;
    if (value)
        m_isCheckXML = true;
}

// Follows the choice run makes for its first scope: without a works explanation the album items
// are checked, with one the index data, named after the kind of standard.
QString DataCheck::albumScopeCaption() const
{
    if (!m_works)
        return checktarget::Album;
    if (m_standard.kind.startsWith(QLatin1String("koji")))
        return QStringLiteral("工事管理");
    if (m_standard.kind.startsWith(QLatin1String("sekkei")))
        return QStringLiteral("業務管理");
    return checktarget::Album;
}

// Drops what belonged to the previous album and also turns autoReplace and pixelCheck off, so a
// caller sets these switches after this call. Loading problems are shown to the user; the result
// is that of canRun, or false without an album.
bool DataCheck::setAlbum(Album* album)
{
    m_album = album;
    m_checkDone = false;
    m_outcome = Outcome::NotRun;
    m_results.clear();
    m_rules->clear();
    m_works.reset();
    m_pixelDefault.clear();
    m_templateStandardValue.clear();
    autoReplace = false;
    pixelCheck = false;
    if (!album)
        return false;

    // 1. prohibited characters
    QString error;
    if (!m_characters.LoadProhibitEx(paths::programDir(), &error))
        showMessage(QStringLiteral("LoadProhibitEx"),
                    QStringLiteral("利用禁止文字をチェック中にエラーが発生しました。") + kCrLf + error, MessageIcon::Error);

    // 2. the replacement table; without it replacement stays off
    m_replacementLoaded = strconv::Fn_ReadStrConvData();
    // run copies autoReplace without asking m_replacementLoaded, so the emptied table is what
    // keeps characters from being replaced.
    if (!m_replacementLoaded)
        strconv::table().clear();

    // 5. the works explanation file (index data check)
    m_standard = AlbumStandard::of(*album);
    // A works file that cannot be loaded does not end the setup: m_works stays empty and run
    // checks the album items instead.
    if (!m_standard.worksFile.isEmpty()) {
        m_works = WorksExplanation::load(m_standard.worksFile, &error);
        if (!m_works)
            showMessage(QStringLiteral("GetTemplatesCheckNode"), error, MessageIcon::Warning);
    }

    // 3. the template's Check element
    const QString path = album->templatePath();
    // An empty path gives an empty document and so ends in the same message as a file that cannot
    // be read.
    const XmlDocument tmpl = path.isEmpty() ? XmlDocument() : loadXmlQuietly(files::resolve(path));
    if (!tmpl.root()) {
        showMessage(QStringLiteral("GetTemplatesCheckNode"), path + QStringLiteral("が開けません"), MessageIcon::Error);
        // The rules stay empty from the clear above; whether a check may still run is left to
        // canRun.
        return canRun();
    }
    const xmlNodePtr check = firstChildElement(tmpl.root(), QStringLiteral("Check"));
    if (!check) {
        showMessage(QStringLiteral("GetTemplatesCheckNode"), path + QStringLiteral("にCheckノードがありません"),
                    MessageIcon::Error);
        return canRun();
    }
    m_rules->load(check, ResolveStandardName(album->TemplateName()));
    // The path steps from Check to its sibling BasePropertyList. CheckPhotoDateEx chooses its
    // message by this value.
    m_templateStandardValue = GetAttribute(
        selectSingleNode(check, QStringLiteral("../BasePropertyList/node()[@Key='適用要領基準']")), QStringLiteral("Value"));

    // 4. the default minimum pixel count
    m_pixelDefault = GetAttribute(firstChildElement(check, QStringLiteral("Pixel")), QStringLiteral("Value"));
    // run reads pixelMin, not m_pixelDefault, so a limit set after this call takes the place of
    // the template's.
    pixelMin = m_pixelDefault;
    return canRun();
}

// The switch goes on only after the checker has started. The return value is the state the switch
// ends in, false after a failed start.
bool DataCheck::enableAuthenticity(bool on)
{
    if (!on) {
        authenticityCheck = false;
        return false;
    }
    QString error;
    if (!authenticityChecker().start(&error)) {
        showMessage(kTitle, authenticityUnavailableText(error), MessageIcon::Warning);
        authenticityCheck = false;
        return false;
    }
    authenticityCheck = true;
    return true;
}

// Two gates. Outside a whole-album check the photo must be selected; then a missing mark or the
// value "する" admits it. A photo with another mark passes only while both m_isAllAlbum and
// m_isCheckXML are off.
bool DataCheck::isChecked(const Photo& photo) const
{
    if (!m_isAllAlbum && !photo.IsSelected())
        return false;
    const Property* mark = photo.propertyList().Item(QStringLiteral("電子納品対象"));
    return !mark || mark->Value() == QStringLiteral("する") || (!m_isAllAlbum && !m_isCheckXML);
}

void DataCheck::setStatus(const QString& text)
{
    if (status)
        status(text);
}

// Handles pending events so that a cancel request can arrive in the middle of the loops. Once set,
// m_cancel stays set until the next run, so later calls keep answering true.
bool DataCheck::stepCancelled()
{
    interaction().processEvents();
    if (m_useProgress && interaction().progressCancelled())
        m_cancel = true;
    return m_cancel;
}

DataCheck::Outcome DataCheck::run()
{
    // Events are handled during a run, so a second call can arrive before the first has ended;
    // m_running turns it away.
    if (!m_album || m_running)
        return Outcome::NotRun;
    if (!canRun()) {
        showMessage(QStringLiteral("LoadProhibitEx"), QStringLiteral("利用禁止文字をチェック中にエラーが発生しました。"),
                    MessageIcon::Error);
        m_outcome = Outcome::CouldNotStart;
        return m_outcome;
    }
    AlbumTemplate::showTemplateMessage(m_album->templatePath(), QStringLiteral("Check"));
    m_running = true;
    m_cancel = false;
    // A status callback takes the place of the progress display; the two are not used together.
    m_useProgress = !status;
    m_results.clear();
    *m_ctx = CheckContext();
    // The new context has lost its pointers as well as the set of reported rule failures, so each
    // run shows such a failure again.
    m_ctx->album = m_album;
    m_ctx->results = &m_results;
    m_ctx->characters = &m_characters;
    // Without a replacement table nothing is replaced.
    m_ctx->autoReplace = autoReplace;

    Outcome outcome = Outcome::Completed;
    try {
        // Scope 1: the index data with a works explanation file, the album's items otherwise.
        const bool firstDone = m_works ? checkIndex() : CheckAlbum();
        // The pixel limits are tested after the first scope, so its rows remain when bad limits
        // interrupt the run. CheckPhoto returns false only on cancelling, hence the outcome
        // Cancelled.
        if (m_cancel) {
            outcome = Outcome::Cancelled;
        } else if (pixelCheck && !pixelFieldsValid(pixelMin, pixelMax)) {
            showMessage(QStringLiteral("確認"),
                        QStringLiteral("画素数チェックの範囲が正しく設定できていません。設定を見直して再度チェックをしてください。"),
                        MessageIcon::Error);
            outcome = Outcome::Interrupted;
        } else if (firstDone && photoScope && !CheckPhoto()) {
            outcome = Outcome::Cancelled;
        }
        if (outcome == Outcome::Completed && validateFiles)
            validateRenderedFiles();
    } catch (const std::exception& e) {
        showMessage(QStringLiteral("CheckAction"), QStringLiteral("No=0:") + QString::fromLocal8Bit(e.what()),
                    MessageIcon::Error);
        outcome = Outcome::Interrupted;
    }
    // Reached for each outcome, also after a caught exception. A return from inside the try block
    // would skip the end of the progress display and leave m_running set, and later runs would be
    // refused.
    setStatus(QString());
    if (m_useProgress)
        interaction().progressEnd();
    m_running = false;
    m_outcome = outcome;
    // An interrupted check counts as done; only a cancelled one does not.
    m_checkDone = outcome != Outcome::Cancelled;
    if (reportEnd) {
        if (outcome == Outcome::Cancelled)
            showMessage(kTitle, QStringLiteral("納品データチェックを中止しました。"), MessageIcon::Information);
        else if (outcome == Outcome::Completed)
            showMessage(kTitle, QStringLiteral("納品データチェックが終了しました。"), MessageIcon::Information);
        else
            showMessage(kTitle, QStringLiteral("納品データチェックを中断しました。"), MessageIcon::Information);
    }
    return outcome;
}

// Rows go through append so that attached views hear of each. The outcome is copied with them;
// album and settings are not.
void DataCheck::takeResults(const DataCheck& other)
{
    m_results.clear();
    for (const CheckRow& row : other.results().rows())
        m_results.append(row);
    m_checkDone = other.m_checkDone;
    m_outcome = other.m_outcome;
}

bool DataCheck::CheckAlbum()
{
    // Without a photo, PutError writes its rows for an album item.
    m_ctx->photo = nullptr;
    m_ctx->file = PhotoFileFacts();
    m_replacedKeys.clear();
    QList<QPair<QString, QString>> before;
    const int firstRow = m_results.count();
    PropertyList& items = m_album->PropertyList();
    for (const Property& item : items) {
        if (stepCancelled())
            return false;
        // CheckProperty may replace the value in place, so the old one is read first; only items
        // whose value changed are kept for a possible return.
        const QString old = item.Value();
        CheckProperty(item, items, 1);
        if (item.Value() != old)
            before.append({item.Key(), old});
    }
    if (!before.isEmpty()) {
        // Saves once for all replaced items. A callback that is not set counts as a failed save.
        const bool stored = saveAlbumDocument && saveAlbumDocument(*m_album);
        if (!stored) {
            for (const auto& [key, value] : before)
                items.setValue(key, value);
            withdrawReplacements(m_results, firstRow);
            showMessage(kTitle, QStringLiteral("自動置換したアルバム情報を保存できませんでした。元の値に戻しました。"),
                        MessageIcon::Warning);
        }
    }
    return true;
}

bool DataCheck::CheckPhoto()
{
    // Collected before the loop because the progress display needs the total at its start.
    QList<Photo*> photos;
    for (Photo& photo : m_album->PhotoList()) {
        if (isChecked(photo))
            photos.append(&photo);
    }
    const int total = int(photos.size());
    const QString start = QStringLiteral("写真チェック開始...(") + twoDigits(0) + QLatin1Char('/') + QString::number(total)
        + QLatin1Char(')');
    setStatus(start);
    if (m_useProgress)
        interaction().progressBegin(kTitle, start, total);
    const PropertyList& definitions = m_album->PhotoList().PhotoPropertyList();
    Q_UNUSED(definitions);
    for (int i = 0; i < total; ++i) {
        Photo& photo = *photos.at(i);
        const QString text = QStringLiteral("写真チェック中...(") + twoDigits(i + 1) + QLatin1Char('/') + QString::number(total)
            + QStringLiteral(") 写真タイトル:【") + photo.propertyList().value(photokeys::PhotoTitle) + QStringLiteral("】");
        setStatus(text);
        if (m_useProgress)
            interaction().progressUpdate(i + 1, text);
        if (stepCancelled())
            return false;
        // Context and file facts change together before any check. PhotoFileFacts keeps what it
        // has read, so a new object is needed for each photo, or the checks would judge the
        // previous photo's file.
        m_ctx->photo = &photo;
        m_ctx->file = PhotoFileFacts(photo.PhotoFullPath());
        // If the model already holds 5 rows, firstRow is 5, and a failed store changes rows 5 and
        // up: those of this photo.
        const int firstRow = m_results.count();
        QList<QPair<QString, QString>> before;
        PropertyList& items = photo.propertyList();
        for (const Property& item : items) {
            const QString old = item.Value();
            CheckProperty(item, items, 2);
            if (item.Value() != old)
                before.append({item.Key(), old});
        }
        if (pixelCheck)
            checkPixelRange(*m_ctx, pixelMin, pixelMax);
        if (exifCheck)
            checkExifDate(*m_ctx);
        if (authenticityCheck)
            checkAuthenticity(*m_ctx, authenticityChecker());
        // Each photo is stored before the next begins, so a later cancel leaves the replacements
        // already stored in place.
        if (!before.isEmpty()) {
            QStringList keys;
            for (const auto& kv : before)
                keys << kv.first;
            if (!storePhoto(photo, keys, firstRow)) {
                for (const auto& [key, value] : before)
                    items.setValue(key, value);
            }
        }
    }
    m_ctx->photo = nullptr;
    return true;
}

// Writes one photo's replaced values to the database. On failure it corrects the rows itself,
// while restoring the old values is left to CheckPhoto, which holds them.
bool DataCheck::storePhoto(Photo& photo, const QStringList& replacedKeys, int firstRow)
{
    // The cast gives null for no store as well as for another kind of store; both count as
    // success.
    auto* store = dynamic_cast<DatabaseAlbumStore*>(m_album->store());
    if (!store || !store->IsConnected())
        return true; // an album without a database keeps its values in memory
    QStringList columns;
    bool drawings = false;
    // Keys held in the photo's own columns are updated by name; one key outside them is enough to
    // have the photo's draft rows replaced.
    for (const QString& key : replacedKeys) {
        if (photocolumns::isStoredInPCol(key))
            columns << key;
        else
            drawings = true;
    }
    const bool construction = !m_album->context().generalAlbum;
    // A part without changes is skipped and counts as done. The draft rows are written only if the
    // column update succeeded.
    const bool ok = (columns.isEmpty()
                     || store->UpdatePhotoData(photo, m_album->PhotoList().PhotoPropertyList(), columns, construction))
        && (!drawings || store->ReplaceDraftRows(photo));
    if (!ok)
        withdrawReplacements(m_results, firstRow);
    return ok;
}

// Runs the tests on one item; scope is 1 for album items and 2 for photo items. The early returns
// come first, so an item left out of the XML gets no rows at all, and an empty essential item gets
// one row instead of further ones on length, date or rules.
void DataCheck::CheckProperty(const Property& item, const PropertyList& items, int scope)
{
    if (!item.ExportXML())
        return;
    const QString value = item.Value();
    if (item.Key().startsWith(QStringLiteral("参考図")) && value.isEmpty())
        return;
    if (item.Essential() && value.trimmed().isEmpty()) {
        m_ctx->PutError(item.Caption(),
                        scope == 1 && !m_album->Version().isEmpty()
                            ? QStringLiteral("必須項目です。 電子納品対象の場合は省略可")
                            : QStringLiteral("必須項目です"),
                        item.Key());
        return;
    }
    // An empty essential item has already returned, so the date reminder is needed just for items
    // that are not essential.
    if (!item.Essential())
        CheckPhotoDateEx(item);
    if (scope == 2 && item.Caption() == QStringLiteral("写真ファイル名") && !m_ctx->file.exists())
        m_ctx->PutError(item.Caption(), QStringLiteral("写真ファイルが存在しません"), item.Key());
    checkLength(item);
    checkDate(item);
    // Other property types skip the character walk and are therefore never replaced.
    if (item.PropertyType() == QLatin1String("Text") || item.PropertyType() == QLatin1String("ComboText")) {
        const QString replaced = CheckFormat(item);
        if (replaced != value) {
            // Writes into the item the caller is looping over. The caller notices the change by
            // comparing values, and the rules below see the new text.
            const_cast<Property&>(item).setValue(replaced);
            // A replacement can be longer than the character it replaces, so the new value is
            // measured again.
            checkLength(item);
        }
    }
    m_rules->apply(*m_ctx, item, items);
}

// Reports an empty "撮影年月日" for templates whose style sheet is PHOTO03.XSL. The standard
// "土木200601-01" is exempt, "農村振興土木200504-01" gets the April text, and others, including a template
// without a standard value, get the January text.
void DataCheck::CheckPhotoDateEx(const Property& item)
{
    if (item.Key() != QStringLiteral("撮影年月日") || !item.Value().isEmpty()
        || StyleSheetFor(m_album->TemplateName()) != QLatin1String("PHOTO03.XSL"))
        return;
    const QString standard = m_templateStandardValue;
    if (standard == QStringLiteral("土木200601-01"))
        return;
    m_ctx->PutError(item.Caption(),
                    standard == QStringLiteral("農村振興土木200504-01")
                        ? QStringLiteral("平成18年4月以降に納品された電子成果品については、撮影年月日を必ず記入してください。")
                        : QStringLiteral("平成18年1月以降に納品された電子成果品については、撮影年月日を必ず記入してください。"),
                    item.Key());
}

// Length is a limit in characters, and 0 or less means no limit. Data types starting with "3" are
// measured in CP932 bytes against twice the length: 10 allows 20 bytes, which is ten double-byte
// or twenty single-byte characters.
void DataCheck::checkLength(const Property& item)
{
    const int length = item.Length();
    if (length <= 0 || item.Value().isNull())
        return;
    const bool tooLong = item.DataType().startsWith(QLatin1Char('3'))
        ? cp932::byteLength(item.Value()) > 2 * length
        : characterCount(item.Value()) > length;
    if (tooLong)
        m_ctx->PutError(item.Caption(), QStringLiteral("最大長を超えています"), item.Key());
}

// Reports at most one row for a date. The item's length is tested first, then the eight-digit
// form, which needs an album without a version or a length of 8, then CCYY-MM-DD. With length 10,
// "20240115" already fails the first test; "2024-02-30" has the right shape and is reported as a
// date that does not exist.
void DataCheck::checkDate(const Property& item)
{
    const QString value = item.Value();
    if (item.PropertyType() != QLatin1String("Date") || value.trimmed().isEmpty())
        return;
    const QString shape = value + QStringLiteral(" <- ") + QStringLiteral("入力されている日付が'CCYY-MM-DD'形式になっていません");
    const QString noDate = value + QStringLiteral(" <- ") + QStringLiteral("存在しない日付です");
    const int length = item.Length();
    QString message;
    if (length > 0 && characterCount(value) != length) {
        message = shape;
    } else if (value.size() == 8 && (m_album->Version().isEmpty() || length == 8)) {
        if (!isEightDigitDate(value))
            message = shape;
    } else if (isIsoShaped(value)) {
        if (!QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid())
            message = noDate;
    } else {
        message = shape;
    }
    if (!message.isEmpty())
        m_ctx->PutError(item.Caption(), message, item.Key());
}

QString DataCheck::CheckFormat(const Property& item)
{
    // An empty data type gives a null character, which matches none of the classes below, so the
    // class test finds nothing.
    const QChar cls = item.DataType().isEmpty() ? QChar() : item.DataType().at(0);
    auto classTest = [cls](const QString& c) -> QString {
        if (cls == QLatin1Char('1')) {
            // A surrogate pair arrives as two units and fails the size test, so it is reported as
            // one character that is no digit.
            if (c.size() != 1 || !((c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9')) || c.at(0) == QLatin1Char('.')))
                return QStringLiteral("半角数字以外の文字 '") + c + QStringLiteral("'が使用されています");
        } else if (cls == QLatin1Char('4')) {
            if (isDoubleByte(c))
                return QStringLiteral("全角文字 '") + c + QStringLiteral("'が使用されています");
        } else if (cls == QLatin1Char('5')) {
            const QChar ch = c.at(0);
            // Limited to ASCII, so full-width letters and digits pass.
            if (c.size() == 1 && ch.unicode() < 0x80 && ch.isLetterOrNumber())
                return QStringLiteral("英数字 '") + c + QStringLiteral("'が使用されています");
        }
        return QString();
    };
    const CharacterFindings f = checkValueCharacters(item.Value(), m_characters, codClassOfDataType(item.DataType()),
                                                     m_ctx->autoReplace, classTest);
    for (const QString& message : f.messages)
        m_ctx->PutError(item.Caption(), message, item.Key());
    return f.value;
}

bool DataCheck::checkIndex()
{
    const int firstRow = m_results.count();
    // The index check may replace texts inside the document, so a full copy is taken first for the
    // case that saving fails.
    XmlDocument before = m_album->indexData().isNull() ? XmlDocument() : m_album->indexData().clone();
    IndexCheck index(*m_ctx, *m_works);
    index.loadRules(m_standard.ruleFile);
    const int total = int(indexdata::items(m_album->indexData().isNull() ? nullptr : m_album->indexData().root()).size());
    if (m_useProgress)
        interaction().progressBegin(kTitle, index.displayName(), total);
    int step = 0;
    // The callback shows progress at each step; its false return asks the index check to stop.
    const bool done = index.run([&](const QString& text) {
        setStatus(text);
        if (m_useProgress)
            interaction().progressUpdate(++step, text);
        return !stepCancelled();
    });
    // Also done after a cancel, so replacements made up to then are saved or taken back.
    if (index.replaced()) {
        const bool stored = saveAlbumDocument && saveAlbumDocument(*m_album);
        if (!stored) {
            m_album->indexData() = std::move(before);
            withdrawReplacements(m_results, firstRow);
            showMessage(kTitle, QStringLiteral("自動置換した管理情報を保存できませんでした。元の値に戻しました。"),
                        MessageIcon::Warning);
        }
    }
    return done;
}

// Renders the photo file and the management files with the check's own options and adds a row for
// each DTD violation. A file that its writer does not produce gets no row.
void DataCheck::validateRenderedFiles()
{
    DeliveryOptions options;
    options.isAllAlbum = m_isAllAlbum;
    options.isCheckXML = m_isCheckXML;
    options.prettyPrint = prettyPrint;
    options.softTagBlank = softTagBlank;
    // A file's rows; `tree` (when there is one) is validated first, and only
    // a tree with violations is validated again as the written text, whose
    // lines the rows give.
    auto validate = [&](const QString& fileName, const xmlDoc* tree, const std::function<QString()>& text,
                        const DtdSource& dtd) {
        // The rows name the file instead of a photo; a line of 0 or less leaves the cell empty.
        auto put = [&](const QString& element, int line, const QString& message) {
            CheckRow row;
            row.cells[CheckRow::Target] = fileName;
            row.cells[CheckRow::Item] = element;
            row.cells[CheckRow::Line] = line > 0 ? QString::number(line) : QString();
            row.cells[CheckRow::Message] = message;
            row.itemKey = element;
            m_results.append(std::move(row));
        };
        const QString path = programDtdPath(dtd.subFolder, dtd.sourceName);
        QString dtdText;
        // Without its DTD a file cannot be validated, so one row says so and validation of this
        // file ends.
        if (path.isEmpty() || !readDtdText(path, &dtdText)) {
            put(QString(), 0, QStringLiteral("DTDファイル") + dtd.sourceName + QStringLiteral("がありません"));
            return;
        }
        // A writer without a tree passes null and goes straight to its text. The text comes as a
        // callable, so a tree without violations is never rendered to text.
        if (tree && validateAgainstDtd(tree, dtdText).isEmpty())
            return;
        for (const ValidationIssue& issue : validateAgainstDtd(text(), dtdText))
            put(issue.element, issue.line, issue.message);
    };

    if (photoScope) {
        const PhotoXmlPlan plan = planPhotoXml(*m_album);
        if (plan.kind != PhotoXmlWriterKind::None) {
            DeliveryImage image;
            PhotoXmlWriter writer(*m_album, image, options, plan.setting, plan.kind);
            writer.setCombinedStandard(plan.combinedStandard);
            writer.setStyleSheetName(StyleSheetFor(m_album->TemplateName()));
            const QString fileName = plan.setting.XMLName.isEmpty() ? QStringLiteral("PHOTO.XML") : plan.setting.XMLName;
            XmlDocument tree;
            // Both branches end in validate: one hands over tree and text, the other the text
            // alone.
            if (writer.writesElementTree()) {
                if (writer.renderTree(tree))
                    validate(fileName, tree.get(), [&] { return writer.renderedText(tree); }, writer.dtd());
            } else {
                const QString text = writer.render();
                if (!text.isEmpty())
                    validate(fileName, nullptr, [&] { return text; }, writer.dtd());
            }
        }
    }
    if (m_works && m_works->nohin) {
        ManagementFileWriter writer(*m_album, *m_works, options);
        XmlDocument doc;
        if (writer.buildFirst(1, 1, doc))
            validate(m_works->first.XMLName, doc.get(), [&] { return writer.firstText(doc); }, writer.firstDtd());
        XmlDocument second;
        // The second file is built only when the writer has one; a failed build skips its
        // validation.
        if (writer.hasSecond() && writer.buildSecond(second))
            validate(m_works->second.XMLName, second.get(), [&] { return writer.secondText(second); },
                     writer.secondDtd());
    }
}

} // namespace zv
