/*
 * Holds the command table and the help command that prints from it. A lookup by name walks the
 * table and hands back a pointer to the entry, whose function pointer the caller can then run.
 * Help uses the same table for its full list and for a single command, so a command's texts are
 * written in one place. The table is built at first use and shared by every later call.
 */
#include "cli/Verbs.h"

#include "cli/Cli.h"

namespace zv::cli {

// Verb functions; each is one line here and one line in the table below.
int verbHelp(const QStringList& args);
int verbNew(const QStringList& args);
int verbDump(const QStringList& args);
int verbSet(const QStringList& args);
int verbStandards(const QStringList& args);
int verbImport(const QStringList& args);
int verbExport(const QStringList& args);
int verbCheck(const QStringList& args);
int verbIndex(const QStringList& args);
int verbMakeSamplePhotos(const QStringList& args);
int verbAttachDrawing(const QStringList& args);
int verbFind(const QStringList& args);
int verbReplace(const QStringList& args);
int verbSort(const QStringList& args);
int verbSelect(const QStringList& args);
int verbAutoEntry(const QStringList& args);
int verbPrint(const QStringList& args);
int verbBackup(const QStringList& args);
int verbRestore(const QStringList& args);
int verbMerge(const QStringList& args);
int verbCopy(const QStringList& args);

// Returns a reference to one function-local static list, so pointers to its entries stay valid
// after the call. Since C++11 the first call initialises it once even if threads race.
const QList<Verb>& verbs()
{
    // The values fill the fields of Verb by position. Name, usage and summary are all plain
    // character pointers, so swapping two of them still compiles and shows up just in the lookup
    // or the help text. The order of the rows is the order of the help listing.
    static const QList<Verb> table = {
        // name    usage line        summary                                   function
        {"help",   "help [verb]",    "コマンドの一覧、または一つのコマンドの使い方を表示します", &verbHelp},
        {"new",    "new ALBUM.csa --standard NAME | new ALBUM.csb --general", "新しいアルバム（アルバムファイル、ファイルフォルダ、データベース）を作成します", &verbNew},
        {"dump",   "dump ALBUM.csa", "分類フォルダと写真ごとの項目をタブ区切りで表示します", &verbDump},
        {"set",    "set ALBUM.csa KEY ITEM=VALUE...", "写真の項目を一覧での編集と同じ手順で変更します", &verbSet},
        {"standards", "standards",   "スタートメニューに表示する要領・基準を一覧表示します（タブ番号、名称、環境設定ファイル）", &verbStandards},
        {"import", "import ALBUM.csa [--folder PATH] FILE|DIR...", "写真ファイル（フォルダはその中の画像ファイルを名前順に）をアルバムの未整理箱、または分類フォルダPATH（\\区切り、無ければ作成）に取り込みます", &verbImport},
        {"attach-drawing", "attach-drawing ALBUM.csa KEY FILE [--title TEXT]", "参考図ファイル（JPEG、TIFF）を写真KEYの参考図としてアルバムに登録します（タイトルの既定はファイル名）", &verbAttachDrawing},
        {"find", "find ALBUM.csa [--folder PATH] [--item NAME] TEXT [--and|--or [--item NAME] TEXT]...", "検索ウィンドウの「次を検索」と同じ条件（三つまで、And が Or より先）で写真の項目を探し、見つかった写真キー、フォルダ、項目キーを順に表示します（NAME は項目名かキー）", &verbFind},
        {"replace", "replace ALBUM.csa --from X --to Y [--item NAME] [--folder PATH]", "「全て置換」と同じ規則で項目の文字列を置換し、置換した件数を表示します（--folder はそのフォルダ以下）", &verbReplace},
        {"sort", "sort ALBUM.csa --folder PATH --by NAME[:desc]... [--photos KEY...]", "フォルダの写真を項目（三つまで、:desc で降順）で並べ替え、新しい順序を表示します（--photos は選択した写真だけをその位置の中で）", &verbSort},
        {"select", "select ALBUM.csa --print|--delivery on|off|copy [--folder PATH [--below]]", "選択ダイアログと同じく、印刷対象か電子納品対象を一括で「する」「しない」にするか、もう一方の値を写します", &verbSelect},
        {"auto-entry", "auto-entry ALBUM.csa [NAME=LEVEL...] [--overwrite yes|no]", "フォルダ名自動入力設定を表示し、指定があれば階層（0～10、0 は無し）と上書きの設定を保存します", &verbAutoEntry},
        {"export", "export ALBUM.csa OUTDIR [--split MB | --media N] [--stylesheet] [--folder PATH] [--all-photos] [--no-check] [--continue-on-check-errors]", "電子納品データ（納品イメージ）を出力ダイアログのOKと同じ手順で書き出し、書き込んだディスクフォルダを表示します。データチェックでエラーがあればその行を表示して中止します（--continue-on-check-errors で続行、--no-check でチェックしない）", &verbExport},
        {"index",  "index ALBUM.csa [--add-group NAME]... [ITEM=VALUE | ITEM#N=VALUE]...", "管理情報（工事管理ファイルの項目）を番号、まとまり、項目、値のタブ区切りで表示します。値の設定（#N は同名のN番目）や繰り返す項目のまとまりの追加をしてアルバムに保存します", &verbIndex},
        {"check",  "check ALBUM.csa [--csv OUT.csv] [--replace] [--pixels MIN,MAX] [--exif] [--authenticity]", "アルバム全体の納品データチェックを行い、エラーをタブ区切りで表示します（終了コード 0 エラーなし、1 エラーあり、2 チェックできなかった・中断した）。--csv は結果をCSVファイルに出力、--replace は利用禁止文字を自動置換、--pixels は画素数（万画素、空欄は制限なし）を検査します", &verbCheck},
        {"print", "print ALBUM.csa (--pdf OUT.pdf | --docx OUT.docx | --printer NAME) [--folder PATH] [--format NAME] [--pages A-B]", "アルバムの印刷設定で写真帳を組み、PDFまたはWord文書（.docx）に書き出すかプリンタに送り、ページ数を表示します（--format は 3Photos、2Photos、Free、Zoom、Index、Board または表示名）", &verbPrint},
        {"backup", "backup ALBUM.csa OUTDIR [--split MB | --media N]", "アルバムをバックアップします（一括、指定容量またはメディア一覧のN番目の容量で分割した Media1, Media2, ...）。書き込んだアルバムファイルまたはメディアのフォルダを表示します", &verbBackup},
        {"restore", "restore BACKUP OUTDIR | restore ALBUM.csa --generation yyyymmdd_hhmmss", "バックアップ（一括バックアップのアルバムファイル、または分割バックアップのフォルダ）をOUTDIRに復元します。--generation ではアルバムのBackUpフォルダの世代を戻します（現在のアルバムは先に世代として保存）", &verbRestore},
        {"merge", "merge ALBUM.csa OTHER.csa|PHOTO.XML", "ほかのアルバム、または電子納品データ（PHOTO.XML）をアルバムに取り込みます", &verbMerge},
        {"copy", "copy ALBUM.csa NEW.csa [--template]", "アルバムを別のアルバムファイルとして保存します。--template では写真・参考図・ダイジェストを除いたテンプレートアルバムを作成します", &verbCopy},
        {"make-sample-photos", "make-sample-photos DIR N [--drawings M]", "試用・デモ用の写真（撮影日時のExif付きJPEG）をN枚、--drawings では参考図（白黒2値のTIFF）もM枚作成します", &verbMakeSamplePhotos},
    };
    return table;
}

// Compares exactly and with case, so "find" matches and "Find" does not. The result points into
// the static table: the caller must not delete it, and must handle nullptr for an unknown name.
const Verb* findVerb(const QString& name)
{
    // The loop variable has to stay a reference, because its address is returned; a copy would be
    // gone when the function ends.
    for (const Verb& v : verbs()) {
        // The comparison reads the name as Latin-1, which gives the right match for names in plain
        // ASCII like those in the table.
        if (name == QLatin1String(v.name))
            return &v;
    }
    return nullptr;
}

// Has three outcomes: more than one argument is a usage error, one argument prints that command's
// two texts, and none prints the version, the general usage, the whole table and the exit codes.
// An unknown command name also ends as a usage error, so a script can tell it from a printed help
// page.
int verbHelp(const QStringList& args)
{
    if (args.size() > 1)
        return usage(QStringLiteral("help"), QStringLiteral("引数が多すぎます"));
    if (args.size() == 1) {
        const Verb* v = findVerb(args[0]);
        if (!v)
            return usage(QStringLiteral("help"), QStringLiteral("不明なコマンドです：%1").arg(args[0]));
        // The texts contain Japanese and are decoded as UTF-8, so the literals in the table must
        // be stored in that encoding.
        out(QStringLiteral("zorvane-cli ") + QString::fromUtf8(v->usage));
        out(QStringLiteral("  ") + QString::fromUtf8(v->summary));
        return Success;
    }
    out(versionText());
    out(QStringLiteral("使い方: zorvane-cli [--quiet] [--progress] [--answer 文字列=yes|no|ok|cancel]... <コマンド> [引数...]"));
    out(QStringLiteral("        zorvane-cli --version"));
    out(QString());
    out(QStringLiteral("コマンド:"));
    // Walks the table itself, so a new row appears here without a change to this function.
    for (const Verb& v : verbs()) {
        out(QStringLiteral("  ") + QString::fromUtf8(v.usage));
        out(QStringLiteral("      ") + QString::fromUtf8(v.summary));
    }
    out(QString());
    // These are the general meanings. The check command gives 1 and 2 its own meanings, which its
    // summary in the table spells out.
    out(QStringLiteral("終了コード: 0 成功、1 失敗（理由は標準エラー出力）、2 使い方の誤り"));
    return Success;
}

} // namespace zv::cli
