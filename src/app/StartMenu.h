#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zv {

class AlbumLocationChooser;
class StandardSelection;

// The start menu as a model: the five tabbed standards lists, the recent
// albums, the file name box, and what "OK", "終了" and the history commands
// do. The result is left in the process-wide state (album kind, environment
// file, start state, current album path).
class StartMenu {
public:
    enum class Choice {
        NewAlbum,          // "写真アルバム作成"
        NewFromCatalogue,  // "工事管理情報付き 写真アルバム作成"
        Recent,            // "最近開いたファイルを開く"
        OtherFile,         // "その他のファイルを開く"
        Template,          // "テンプレートファイルを使用して開く"
    };

    // One offered standard: its tab (0..4), DefaultTemplateName and file.
    struct Offered {
        int tab = 4;
        QString name;
        QString file;
    };

    // Shows the catalogue window modally; returns whether it set the choice.
    using SelectionRunner = std::function<bool(StandardSelection&)>;

    static constexpr int kTabs = 5;

    // The standards the menu offers, in display order, from the user's
    // display list (or every environment file of the program folder) with
    // the tabs of the Ystatus.ini lines read at start-up. In normal mode
    // "ZorvaneC.env" is left out. `entries` receives "name;file" for every
    // offered file (ZorvaneC.env included).
    static QList<Offered> offeredStandards(QStringList* entries = nullptr);

    // "<title> V18.0.0 メニュー".
    static QString caption();

    // Opening: news panel state, the tabs and the environment entries, the
    // first tab with entries and its first entry, the recent albums.
    void open();

    // Opening without showing, for an album given on the command line or
    // made by the conversion: the file name box holds the path and the
    // open-existing choice is set.
    void loadWithFile(const QString& path);

    // Tabs.
    const QStringList& tab(int index) const { return m_tabs[index]; }
    int currentTab() const { return m_currentTab; }
    int selectedEntry(int tab) const { return m_selected[tab]; }
    void selectTab(int index);
    void selectEntry(int tab, int index);
    // Caption of "工事" under "用途選択：": the Edition of Zorvane1.env.
    const QString& constructionUseCaption() const { return m_constructionCaption; }

    // Choice and file name box.
    Choice choice() const { return m_choice; }
    void setChoice(Choice choice) { m_choice = choice; }
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }
    bool templateForGeneral() const { return m_templateGeneral; }
    void setTemplateForGeneral(bool general) { m_templateGeneral = general; }
    // Title and filter of the "参照" dialog (filter in "caption|pattern" form).
    QString browseTitle() const;
    QString browseFilter() const;

    // News panel: hidden when setting 8 is "1"; stores the state.
    bool newsHidden() const;
    void setNewsHidden(bool hidden);

    // Recent albums.
    QStringList recentPaths() const;
    int selectedRecent() const { return m_selectedRecent; }
    // Selecting a recent path that no longer exists asks whether to remove
    // it from the history ("選択したファイルは現在ありません。履歴から削除しますか？").
    void selectRecent(int index);
    // "履歴をクリアする".
    bool clearHistory();

    // "OK": validates the choice and fills the process-wide state; true when
    // the menu hides and the caller goes on.
    bool ok(AlbumLocationChooser& chooser, const SelectionRunner& runSelection = {});

    // "終了": the program ends.
    void quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

private:
    bool okNewAlbum(AlbumLocationChooser& chooser);
    bool okCatalogue(AlbumLocationChooser& chooser, const SelectionRunner& runSelection);
    bool okRecent();
    bool okOtherFile();
    bool okTemplate();

    QVector<QStringList> m_tabs = QVector<QStringList>(kTabs);
    QVector<int> m_selected = QVector<int>(kTabs, -1);
    int m_currentTab = 0;
    QString m_constructionCaption = QStringLiteral("工事");
    Choice m_choice = Choice::NewAlbum;
    QString m_fileName;
    bool m_templateGeneral = false;
    int m_selectedRecent = -1;
    bool m_quit = false;
};

} // namespace zv
