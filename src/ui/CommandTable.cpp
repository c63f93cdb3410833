/*
 * Builds the fixed tables of menu entries, tool buttons and pane routes, and answers lookups on
 * them by command name. The command string is the key that joins everything: the same name links a
 * menu entry, a button, a pane route and the lists of window, album and printer commands, so a
 * renamed command must be changed in each of them. The tables are built on first use and stay
 * constant; what differs by edition is worked out separately by applyRule() and the caption
 * functions, which never alter a table.
 */
#include "ui/CommandTable.h"

namespace zv::ui {

namespace {

using R = EditionRule;

// Captions are UTF-8 literals, hence fromUtf8() in these helpers. The default parent "" gives an
// empty string, which places the menu on the menu bar; a submenu names the command of its
// enclosing menu.
MenuEntry menu(const char* command, const char* caption, const char* parent = "")
{
    MenuEntry e;
    e.command = QString::fromUtf8(command);
    e.caption = QString::fromUtf8(caption);
    e.parent = QString::fromUtf8(parent);
    e.kind = MenuKind::Menu;
    return e;
}

// The kind is not set because MenuEntry starts out as an Item.
MenuEntry item(const char* command, const char* caption, const char* parent)
{
    MenuEntry e;
    e.command = QString::fromUtf8(command);
    e.caption = QString::fromUtf8(caption);
    e.parent = QString::fromUtf8(parent);
    return e;
}

// A separator has a name as well, so that it can carry a rule of its own: ToolCheckSeparator has
// the same rule as ToolCheck and disappears with it, leaving no stray line at the top of the menu.
MenuEntry separator(const char* command, const char* parent)
{
    MenuEntry e;
    e.command = QString::fromUtf8(command);
    e.parent = QString::fromUtf8(parent);
    e.kind = MenuKind::Separator;
    return e;
}

// This and the helpers down to runs() take an entry by value and return the changed copy. They can
// therefore be nested round item(), menu() or separator() in any order, as each sets a different
// field.
MenuEntry with(MenuEntry e, const char* shortcut)
{
    e.shortcut = QString::fromUtf8(shortcut);
    return e;
}

MenuEntry hidden(MenuEntry e)
{
    e.hidden = true;
    return e;
}

MenuEntry ruled(MenuEntry e, EditionRule rule)
{
    e.rule = rule;
    return e;
}

MenuEntry checkable(MenuEntry e)
{
    e.checkable = true;
    return e;
}

// The entry keeps its own name for lookups, while MenuEntry::runs() returns the command given
// here.
MenuEntry runs(MenuEntry e, const char* command)
{
    e.dispatch = QString::fromUtf8(command);
    return e;
}

// The order of the lines is the order of the entries within each menu. Every submenu stands before
// the entries that name it as parent, so one pass from the top finds each parent already known;
// keep this when adding entries. A misspelt parent is not noticed here, since the link is only a
// string.
QVector<MenuEntry> buildMenus()
{
    QVector<MenuEntry> t;
    // File
    t << menu("MenuFile", "ﾌｧｲﾙ(&F)");
    t << with(item("FileNew", "新しいｱﾙﾊﾞﾑ(&N)", "MenuFile"), "Ctrl+N");
    t << with(item("FileOpen", "ｱﾙﾊﾞﾑを開く(&O)...", "MenuFile"), "Ctrl+O");
    t << hidden(with(item("FileSave", "ｱﾙﾊﾞﾑの上書き保存(&S)", "MenuFile"), "Ctrl+S"));
    t << item("FileSaveAs", "名前を付けてｱﾙﾊﾞﾑを保存", "MenuFile");
    t << item("FileSaveTemplate", "テンプレートとして保存", "MenuFile");
    t << separator("FileSeparator1", "MenuFile");
    t << ruled(menu("FileInport", "外部データの取込み(&I)", "MenuFile"), R::None);
    t << item("FileInportAlbum", "ほかのｱﾙﾊﾞﾑ...", "FileInport");
    t << ruled(item("FileInportXml", "電子納品ﾃﾞｰﾀ...", "FileInport"), R::HiddenInGeneral);
    t << item("FileInportMail", "メールﾃﾞｰﾀ...", "FileInport");
    {
        // Built in steps because alwaysDisabled has no helper. The entry has no edition rule, so
        // applyRule() keeps it hidden in every edition.
        MenuEntry e = hidden(item("FileInportVer3", "ver3.0 のﾃﾞｰﾀ...", "FileInport"));
        e.alwaysDisabled = true;
        t << e;
    }
    t << ruled(item("FileInportCsv", "CSVﾃﾞｰﾀ...", "FileInport"), R::HiddenInPlainGeneral);
    // The rules of a submenu and its children are evaluated separately. For General in Torima mode
    // this menu is visible, FileExportXML is hidden and both CSV entries are visible but disabled.
    // For General outside Torima mode the menu itself is hidden, although the CSV entries' own
    // rule would leave them visible.
    t << ruled(menu("FileExport", "外部データへの出力(&O)", "MenuFile"), R::HiddenInPlainGeneral);
    t << ruled(item("FileExportXML", "電子納品ﾃﾞｰﾀ...", "FileExport"), R::HiddenInGeneral);
    {
        MenuEntry e = hidden(item("FileExportVer3", "ver3.0 のﾃﾞｰﾀ...", "FileExport"));
        e.alwaysDisabled = true;
        t << e;
    }
    t << ruled(item("FileExportCsv", "CSVﾃﾞｰﾀ...", "FileExport"), R::DisabledInTorimaGeneral);
    t << ruled(item("FileExportCsvPlusJpg", "CSVﾃﾞｰﾀ+写真ﾌｧｲﾙ...", "FileExport"),
               R::DisabledInTorimaGeneral);
    t << item("FileInportFolderCsv", "フォルダの読み込み(&F)....", "MenuFile");
    t << separator("FileSeparator2", "MenuFile");
    t << hidden(item("FilePropEdit", "ｱﾙﾊﾞﾑ情報入力...", "MenuFile"));
    t << item("FileBackup", "アルバムバックアップ", "MenuFile");
    t << separator("FileSeparator3", "MenuFile");
    t << item("FilePrintSetting", "印刷プレビュー(&V)", "MenuFile");
    t << menu("FilePrint", "印刷（&P）...", "MenuFile");
    t << item("FilePrintDirect", "ｱﾙﾊﾞﾑ（&A）...", "FilePrint");
    t << item("FilePrintAlbum", "ｱﾙﾊﾞﾑ情報（&I）", "FilePrint");
    t << item("FilePrintPhoto", "写真一覧表（&P）...", "FilePrint");
    t << item("FileBatchPrint", "一括印刷...", "MenuFile");
    t << separator("FileSeparator4", "MenuFile");
    t << item("FileExit", "Zorvane の終了(&X)", "MenuFile");

    // Edit
    t << menu("MenuEdit", "編集(&E)");
    t << item("EditCopy", "コピー", "MenuEdit");
    t << item("EditPaste", "貼り付け", "MenuEdit");
    t << separator("EditSeparator1", "MenuEdit");
    t << menu("EditPhotoInport", "写真の取込み(&I)", "MenuEdit");
    t << item("EditPhotoInportFile", "ファイルから(&F)...", "EditPhotoInport");
    t << item("EditFolderInportFile", "選択フォルダごと取込み(&A)...", "EditPhotoInport");
    t << item("JpegXMP_Inport", "小黒板情報連携機能 取込み", "EditPhotoInport");
    t << item("EditPhotoCopy", "写真のコピー", "MenuEdit");
    t << item("EditPhotoPaste", "写真の貼り付け", "MenuEdit");
    t << item("EditFolderCopy", "フォルダのコピー", "MenuEdit");
    t << item("EditFolderPaste", "フォルダの貼り付け", "MenuEdit");
    t << item("EditPhotoExportClipboard", "クリップボードへ出力(&P)...", "MenuEdit");
    t << separator("EditSeparator2", "MenuEdit");
    t << item("EditFolderNew", "フォルダの作成(&F)", "MenuEdit");
    t << item("EditDelete", "削除(&D)", "MenuEdit");
    t << item("EditRename", "名前の変更(&M)", "MenuEdit");
    t << separator("EditSeparator3", "MenuEdit");
    t << item("EditSort", "並べ替え(&S)...", "MenuEdit");

    // Make
    t << ruled(menu("MenuMake", "作成(&M)"), R::HiddenInGeneral);
    // A second way to the delivery export: the entry is found as MakeDeliveryImage, but its runs()
    // gives FileExportXML, the name that windowCommands() contains.
    t << runs(item("MakeDeliveryImage", "納品イメージ作成(&I)", "MenuMake"), "FileExportXML");
    t << hidden(item("MakeMediaLabel", "ラベル印刷(&P)", "MenuMake"));

    // Settings
    t << menu("MenuSetting", "設定(&S)");
    t << item("SettingPhotoAuto", "写真区分自動設定", "MenuSetting");
    t << checkable(item("SettingGetDate", "撮影日時の取得(&G)", "MenuSetting"));
    t << item("SettingTwain", "TWAINデバイスの設定...(&D)", "MenuSetting");
    t << checkable(item("SettingGetBoard", "黒板自動取得", "MenuSetting"));
    t << menu("SettingAutoComp", "オートコンプリート設定", "MenuSetting");
    t << checkable(item("SettingAutoCompOn", "有効", "SettingAutoComp"));
    t << checkable(item("SettingAutoCompOff", "無効", "SettingAutoComp"));
    t << item("SettingAutoCompClear", "オートコンプリートクリア", "MenuSetting");
    t << item("SettingEnvironment", "環境設定", "MenuSetting");
    t << item("SettingFont", "文字設定", "MenuSetting");
    t << checkable(item("SettingFileCount", "ファイル自動カウント", "MenuSetting"));
    t << item("SettingAutoUpdate", "自動アップデート設定", "MenuSetting");

    // Tools
    t << menu("MenuTool", "ﾂｰﾙ（&T）");
    t << ruled(item("ToolCheck", "納品データチェック（&C）...", "MenuTool"), R::HiddenInGeneral);
    t << ruled(separator("ToolCheckSeparator", "MenuTool"), R::HiddenInGeneral);
    t << item("ToolMasterEdit", "マスタ編集...", "MenuTool");
    // Visible only while the edition is Unknown; Construction and General both hide it.
    t << ruled(item("ToolItemEdit", "項目編集...", "MenuTool"), R::HiddenOnceSetUp);
    t << item("ToolStandardOrder", "基準初期表示設定...", "MenuTool");
    t << item("PhotoFolderKeySettei", "フォルダ名自動入力設定...", "MenuTool");
    t << separator("ToolSeparator2", "MenuTool");
    t << item("ToolSendMail", "メール送信(&S)...", "MenuTool");
    // Hidden by design, yet its rule replaces that flag: General in Torima mode shows it, and the
    // other known cases hide it. While the edition is Unknown it stays hidden, whereas
    // ToolReceiveMail below, with the same rule but no hidden flag, is visible.
    t << ruled(hidden(item("ToolUnsentMail", "メール未送信一覧(&M)...", "MenuTool")),
               R::OnlyTorimaGeneral);
    t << ruled(item("ToolReceiveMail", "メール受信(&R)...", "MenuTool"), R::OnlyTorimaGeneral);
    t << item("ToolMailSetting", "メール設定(&P)...", "MenuTool");
    t << separator("ToolSeparator3", "MenuTool");
    t << item("ToolPrintDigest", "ダイジェスト版作成(&D)", "MenuTool");
    t << menu("ToolIchiranCSV", "仕分箱一覧出力[CSV形式]", "MenuTool");
    t << item("ToolIchiranCSVAll", "全て対象", "ToolIchiranCSV");
    t << item("ToolIchiranCSVDen", "電子納品分を対象", "ToolIchiranCSV");

    // Help
    t << menu("MenuHelp", "ﾍﾙﾌﾟ(&H)");
    t << item("HelpSupport", "サポートページ(&P)", "MenuHelp");
    t << item("HelpRemoteSupport", "リモートサポート", "MenuHelp");
    t << item("HelpManual", "操作説明書(&M)", "MenuHelp");
    t << item("HelpAbout", "Zorvaneについて...", "MenuHelp");
    t << item("HelpHistory", "更新履歴", "MenuHelp");
    t << item("HelpVideo", "動画マニュアル", "MenuHelp");
    return t;
}

// The key is a command name, which toolTargetFor() compares. Without a menu argument the button
// has no drop-down, and without a rule it is the same in all editions.
ToolButtonEntry button(const char* key, const char* caption, const char* tip,
                       QVector<ButtonMenuItem> menu = {}, EditionRule rule = R::None)
{
    ToolButtonEntry b;
    b.key = QString::fromUtf8(key);
    b.caption = QString::fromUtf8(caption);
    b.toolTip = QString::fromUtf8(tip);
    b.menu = std::move(menu);
    b.rule = rule;
    return b;
}

ButtonMenuItem bm(const char* caption, const char* command, EditionRule rule = R::None)
{
    return ButtonMenuItem{QString::fromUtf8(caption), QString::fromUtf8(command), rule};
}

// Positions count here, because toolTargetFor() returns indexes into this list and into the button
// menus. Moving a button or a menu item changes those numbers, so anything built from the table
// must keep the same order. A button's rule is separate from that of the menu entry with the same
// command, and both have to be given.
QVector<ToolButtonEntry> buildButtons()
{
    QVector<ToolButtonEntry> t;
    t << button("FileNew", "作成", "ｱﾙﾊﾞﾑを新規作成します");
    t << button("FileOpen", "開く", "ｱﾙﾊﾞﾑを開きます");
    t << button("FileSave", "保存", "現在編集中のｱﾙﾊﾞﾑを保存します");
    t << button("EditPhotoInportFile", "取込", "ファイルから写真を取込みます",
                {bm("既存ファイルから", "EditPhotoInportFile")});
    // The first item repeats the button's own command. Only the middle item has a rule, so in
    // General the button stays and its menu shrinks from three visible items to two.
    t << button("FileInportAlbum", "外取込", "外部データを取り込みます",
                {bm("ほかのアルバム", "FileInportAlbum"),
                 bm("電子納品データ", "FileInportXml", R::HiddenInGeneral),
                 bm("メールデータ", "FileInportMail")});
    t << button("EditPhotoJoinPhoto", "つなぎ", "つなぎ写真を作成します");
    t << button("EditPhotoExportClipboard", "ｸﾘｯﾌﾟ", "写真をクリップボードに出力します");
    t << button("EditDelete", "削除", "写真を削除します");
    t << button("EditPhotoCopy", "ｺﾋﾟｰ", "写真をコピーします");
    t << button("EditPhotoPaste", "貼付", "写真を貼り付けます");
    t << button("FilePropEdit", "情報", "工事情報の入力をします");
    t << button("PhotoFolderKeySettei", "ﾌｫﾙﾀﾞ", "フォルダ名自動設定をします");
    t << button("ToolCheck", "ﾁｪｯｸ", "納品データのチェックをします", {}, R::HiddenInGeneral);
    t << button("FileExportXML", "納品", "電子納品用のﾃﾞｰﾀを作成します", {}, R::HiddenInGeneral);
    t << button("FilePrintSetting", "印刷", "印刷を行います",
                {bm("ｱﾙﾊﾞﾑ(ﾌﾟﾚﾋﾞｭｰ)", "FilePrintSetting"), bm("ｱﾙﾊﾞﾑ", "FilePrintDirect"),
                 bm("ｱﾙﾊﾞﾑ情報", "FilePrintAlbum"), bm("写真一覧表", "FilePrintPhoto")});
    t << button("EditSort", "並替", "条件に従い写真を並べ替えます");
    t << button("TmpVisible", "非表示", "未整理箱を非表示にします");
    t << button("ToolExplorer", "Exp", "エクスプローラを表示します");
    {
        // The one button that keeps an on/off state; button() has no parameter for it.
        ToolButtonEntry b = button("PhotoWindow", "写真窓", "写真窓の表示機能をON/OFFします");
        b.checkable = true;
        t << b;
    }
    t << button("JpegXMP_Inport", "XMP", "「小黒板情報連携機能」による自動仕分");
    return t;
}

// Each pane is one bit: box is 1, tree is 2 and list is 4. A route to all three has the mask 7,
// box and list give 5, tree and list give 6. A command should have one route only, since
// paneReceivers() stops at the first match.
QVector<PaneRoute> buildRoutes()
{
    const PaneMask box = paneBit(PaneId::TempPhotoFolder);
    const PaneMask tree = paneBit(PaneId::SortPhotoFolder);
    const PaneMask list = paneBit(PaneId::ListPhotoFolder);
    QVector<PaneRoute> t;
    for (const char* c : {"EditPhotoInportFile", "EditPhotoCopy", "EditPhotoPaste", "EditDelete"})
        t << PaneRoute{QString::fromUtf8(c), box | tree | list};
    t << PaneRoute{QStringLiteral("EditPhotoExportClipboard"), box | list};
    t << PaneRoute{QStringLiteral("EditPhotoJoinPhoto"), box};
    for (const char* c : {"EditFolderNew", "EditFolderCopy", "EditFolderPaste",
                          "EditFolderInportFile", "EditRename"})
        t << PaneRoute{QString::fromUtf8(c), tree};
    t << PaneRoute{QStringLiteral("EditCopy"), list};
    t << PaneRoute{QStringLiteral("EditPaste"), list};
    t << PaneRoute{QStringLiteral("ToolSendMail"), tree | list};
    return t;
}

} // namespace

// The comparison is exact, so surrounding blanks or an empty text give Unknown, for which
// applyRule() applies no rule.
Edition editionFromText(const QString& edition)
{
    if (edition == QStringLiteral("工事") || edition == QStringLiteral("設計"))
        return Edition::Construction;
    if (edition == QStringLiteral("一般"))
        return Edition::General;
    return Edition::Unknown;
}

QString paneName(PaneId pane)
{
    switch (pane) {
    case PaneId::TempPhotoFolder: return QStringLiteral("TempPhotoFolder");
    case PaneId::SortPhotoFolder: return QStringLiteral("SortPhotoFolder");
    case PaneId::ListPhotoFolder: return QStringLiteral("ListPhotoFolder");
    }
    // Reached only by a value outside the enumeration, such as a cast integer. The switch has no
    // default, which lets a compiler warn when a new pane is not handled.
    return QString();
}

// The local static is filled once, at the first call, and lives until the program ends. References
// to the table and pointers to its entries therefore stay valid; toolButtons() and paneRoutes()
// work the same way.
const QVector<MenuEntry>& menuEntries()
{
    static const QVector<MenuEntry> table = buildMenus();
    return table;
}

const QVector<ToolButtonEntry>& toolButtons()
{
    static const QVector<ToolButtonEntry> table = buildButtons();
    return table;
}

const QVector<PaneRoute>& paneRoutes()
{
    static const QVector<PaneRoute> table = buildRoutes();
    return table;
}

// None of these names has a pane route, so a command is either run by the window or sent to panes,
// not both. Keep the two sets apart when adding one. The names are those returned by
// MenuEntry::runs(), which is why MakeDeliveryImage is not listed.
const QStringList& windowCommands()
{
    static const QStringList list = {
        QStringLiteral("FileNew"), QStringLiteral("FileOpen"), QStringLiteral("FileSave"),
        QStringLiteral("FileSaveAs"), QStringLiteral("FilePropEdit"), QStringLiteral("FileExit"),
        QStringLiteral("FileInportAlbum"), QStringLiteral("FileInportXml"),
        QStringLiteral("FileInportMail"), QStringLiteral("FileInportCsv"),
        QStringLiteral("FileExportXML"), QStringLiteral("FileExportCsv"),
        QStringLiteral("FileExportCsvPlusJpg"), QStringLiteral("FilePrintSetting"),
        QStringLiteral("FilePrintDirect"), QStringLiteral("FilePrintAlbum"),
        QStringLiteral("FilePrintPhoto"), QStringLiteral("FileBatchPrint"),
        QStringLiteral("EditSort"), QStringLiteral("ToolCheck"), QStringLiteral("ToolReceiveMail"),
        QStringLiteral("ToolPrintDigest"), QStringLiteral("ToolIchiranCSVAll"),
        QStringLiteral("ToolIchiranCSVDen"), QStringLiteral("PhotoFolderKeySettei"),
        QStringLiteral("TmpVisible"), QStringLiteral("ToolExplorer"), QStringLiteral("PhotoWindow"),
        QStringLiteral("JpegXMP_Inport"),
    };
    return list;
}

// The mask can hold several panes, for example 7 for EditDelete; choosing among them is left to
// the caller.
PaneMask paneReceivers(const QString& command)
{
    for (const PaneRoute& r : paneRoutes())
        if (r.command == command)
            return r.receivers;
    return 0;
}

bool isWindowCommand(const QString& command)
{
    return windowCommands().contains(command);
}

// Compares the entry's own name, not its dispatch: FileExportXML finds the entry in the export
// menu and not MakeDeliveryImage. The pointer refers to the static table and must not be deleted.
const MenuEntry* findMenuEntry(const QString& command)
{
    for (const MenuEntry& e : menuEntries())
        if (e.command == command)
            return &e;
    return nullptr;
}

// Holds names of submenus too, such as FileInport and FilePrint. These have no tool button, so
// toolTargetFor() returns -1 / -1 for them.
const QStringList& albumCommands()
{
    static const QStringList list = {
        QStringLiteral("FileSave"), QStringLiteral("FileSaveAs"), QStringLiteral("FilePropEdit"),
        QStringLiteral("FileInport"), QStringLiteral("FileExport"), QStringLiteral("FileExportXML"),
        QStringLiteral("EditSort"), QStringLiteral("ToolCheck"), QStringLiteral("FilePrint"),
        QStringLiteral("FilePrintPhoto"), QStringLiteral("FilePrintAlbum"), QStringLiteral("FilePrintSetting"),
        QStringLiteral("FilePrintDirect"), QStringLiteral("PhotoFolderKeySettei"),
    };
    return list;
}

// Each name must also be in albumCommands(). FilePrintSetting is in that list but not here, so the
// preview does not depend on a printer.
const QStringList& printerCommands()
{
    static const QStringList list = {
        QStringLiteral("FilePrint"), QStringLiteral("FilePrintPhoto"), QStringLiteral("FilePrintAlbum"),
        QStringLiteral("FilePrintDirect"),
    };
    return list;
}

ToolTarget toolTargetFor(const QString& command)
{
    const auto& buttons = toolButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        // The key is tested before the button's own menu. FileInportAlbum is both the key of
        // button 4 and its first menu item, and gives {4, -1}; FileInportXml is found only in that
        // menu and gives {4, 1}.
        if (buttons[i].key == command)
            return ToolTarget{i, -1};
        const auto& menu = buttons[i].menu;
        for (int j = 0; j < menu.size(); ++j)
            if (menu[j].command == command)
                return ToolTarget{i, j};
    }
    return ToolTarget{};
}

// Works out the state from its arguments alone, so it can be called again whenever the edition or
// the mode changes. The rule decides visibility or forced disabling; alwaysDisabled and whether an
// album is open are not considered here.
EntryState applyRule(EditionRule rule, bool designHidden, Edition edition, bool torima)
{
    EntryState s;
    s.visible = !designHidden;
    // Before the edition is known only the design flag counts, and nothing is forced disabled.
    if (edition == Edition::Unknown)
        return s;
    const bool general = edition == Edition::General;
    switch (rule) {
    case R::None:
        break;
    case R::HiddenInGeneral:
        s.visible = !general && !designHidden;
        break;
    case R::HiddenInPlainGeneral:
        // Hidden only when General is true and Torima is false. With General and Torima the inner
        // test is false and the entry shows; Construction shows it in either mode. A design-hidden
        // entry remains hidden throughout.
        s.visible = !(general && !torima) && !designHidden;
        break;
    case R::DisabledInTorimaGeneral:
        s.forcedDisabled = general && torima;
        break;
    case R::OnlyTorimaGeneral:
        // The one rule that ignores designHidden and can thus reveal a hidden entry.
        s.visible = general && torima;
        break;
    case R::HiddenOnceSetUp:
        s.visible = false;
        break;
    }
    return s;
}

// An empty result means "leave the text alone" and must not be set as a caption. The same holds
// for propEditToolTip().
QString propEditCaption(Edition edition)
{
    switch (edition) {
    case Edition::Construction: return QStringLiteral("工事情報入力...");
    case Edition::General: return QStringLiteral("ｱﾙﾊﾞﾑ情報入力...");
    case Edition::Unknown: break;
    }
    return QString();
}

QString propEditToolTip(Edition edition)
{
    switch (edition) {
    case Edition::Construction: return QStringLiteral("工事情報の入力をします");
    case Edition::General: return QStringLiteral("ｱﾙﾊﾞﾑ情報の入力をします");
    case Edition::Unknown: break;
    }
    return QString();
}

// The tip names what a click will do, so it is the opposite of the present state: a shown box
// gives the text for hiding it.
QString tmpVisibleToolTip(bool boxShown)
{
    return boxShown ? QStringLiteral("未整理箱を非表示にします") : QStringLiteral("未整理箱を表示します");
}

} // namespace zv::ui
