#pragma once

#include "delivery/CheckCharacters.h"
#include "delivery/CheckResults.h"
#include "delivery/WorksExplanation.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zv {

class Album;
class Photo;
class Property;
class PropertyList;
struct CheckContext;
class TemplateRules;

// The delivery data check without its window ("納品データチェック"): the
// set-up of the window's opening, the run of "チェック開始" and the result
// grid. The check window shows it; the export and the command line run it.
class DataCheck {
public:
    enum class Outcome {
        NotRun,        // no check has run yet
        CouldNotStart, // the prohibited-character tables are missing
        Completed,     // "納品データチェックが終了しました。"
        Interrupted,   // a step stopped early: "納品データチェックを中断しました。"
        Cancelled,     // the user stopped it: "納品データチェックを中止しました。"
    };

    DataCheck();
    ~DataCheck();
    DataCheck(const DataCheck&) = delete;
    DataCheck& operator=(const DataCheck&) = delete;

    // setAlbum with the set-up of the window's opening: the prohibited
    // characters ("xml.cod", "cod.xml"), the replacement table
    // ("SConvert.ini"), the template's Check element and the works
    // explanation file. Problems are shown; the result says whether a check
    // can run (it cannot without its prohibited-character test).
    bool setAlbum(Album* album);
    Album* album() const { return m_album; }
    // IsAllAlbum (true also sets IsCheckXML) and IsCheckXML.
    void setIsAllAlbum(bool value);
    void setIsCheckXML(bool value) { m_isCheckXML = value; }
    bool isAllAlbum() const { return m_isAllAlbum; }
    bool isCheckXML() const { return m_isCheckXML; }

    // ---- what the set-up found ----
    bool canRun() const { return m_characters.isLoaded(); }
    bool replacementLoaded() const { return m_replacementLoaded; }
    // The first scope box: shown only with a works explanation file, then
    // captioned "工事管理" (koji) or "業務管理" (sekkei).
    bool albumScopeVisible() const { return m_works.has_value(); }
    QString albumScopeCaption() const;
    // Check/Pixel/@Value of the template: the minimum pixel count's default.
    const QString& pixelDefault() const { return m_pixelDefault; }
    const AlbumStandard& standard() const { return m_standard; }
    const std::optional<WorksExplanation>& works() const { return m_works; }

    // ---- the window's controls ----
    bool photoScope = true;          // "写真情報"
    bool pixelCheck = false;         // "画素数をチェックする"
    QString pixelMin, pixelMax;      // units of 10,000 pixels
    bool exifCheck = false;          // "「写真撮影日(Exif)」をチェックする"
    bool authenticityCheck = false;  // "「信憑性チェック」をする"
    bool autoReplace = false;        // "利用禁止文字を自動的に置換"
    // The delivery files rendered in memory and validated against their DTDs.
    bool validateFiles = true;
    bool prettyPrint = true;         // as the export lays the files out
    bool softTagBlank = false;

    // Turns the authenticity check on: starts the checker; a failed start
    // is shown and leaves the box off. Returns the box's state.
    bool enableAuthenticity(bool on);

    // ---- hooks ----
    // The status bar text of the run; without one the progress goes through
    // the interaction's progress (whose cancel stops the check).
    std::function<void(const QString&)> status;
    // Stores the album document after album items or index data were
    // replaced; without one such replacements are undone and reported.
    std::function<bool(Album&)> saveAlbumDocument;
    // Shows the closing message of a run (the export runs without it).
    bool reportEnd = true;

    // CheckAction: one run of "チェック開始".
    Outcome run();
    // "中止": stops the running check between items and photos.
    void cancel() { m_cancel = true; }
    bool isRunning() const { return m_running; }
    // A check has ended (not cancelled) since the album was set.
    bool checkDone() const { return m_checkDone; }
    Outcome lastOutcome() const { return m_outcome; }

    // The rows and state of a check run by another object (the export's).
    void takeResults(const DataCheck& other);

    CheckResultModel& results() { return m_results; }
    const CheckResultModel& results() const { return m_results; }
    int rowCount() const { return m_results.count(); }

    // ---- the steps, for the window and tests ----
    // Every item of the album's item list in scope 1. False when cancelled.
    bool CheckAlbum();
    // The selected photos in scope 2. False when cancelled.
    bool CheckPhoto();
    // Whether a photo is checked (IsAllAlbum, IsSelected, 電子納品対象).
    bool isChecked(const Photo& photo) const;

    static QString caption() { return QStringLiteral("納品データチェック"); }
    static QString endedSuffix() { return QStringLiteral("   (納品データチェックが終了しました。)"); }

private:
    void CheckProperty(const Property& item, const PropertyList& items, int scope);
    void CheckPhotoDateEx(const Property& item);
    void checkLength(const Property& item);
    void checkDate(const Property& item);
    QString CheckFormat(const Property& item);
    bool checkIndex();
    void validateRenderedFiles();
    bool storePhoto(Photo& photo, const QStringList& replacedKeys, int firstRow);
    bool stepCancelled();
    void setStatus(const QString& text);

    Album* m_album = nullptr;
    bool m_isAllAlbum = true;
    bool m_isCheckXML = true;
    ProhibitedCharacters m_characters;
    bool m_replacementLoaded = false;
    QString m_pixelDefault;
    QString m_templateStandardValue; // 適用要領基準 of the template's base items
    AlbumStandard m_standard;
    std::optional<WorksExplanation> m_works;
    std::unique_ptr<TemplateRules> m_rules;
    std::unique_ptr<CheckContext> m_ctx;
    CheckResultModel m_results;
    QStringList m_replacedKeys; // items of the current photo or album that were replaced
    bool m_cancel = false;
    bool m_running = false;
    bool m_checkDone = false;
    bool m_useProgress = false;
    Outcome m_outcome = Outcome::NotRun;
};

} // namespace zv
