// zorvane-cli print: composes the album print with the album's own style, as
// the print window would after opening, and writes it as PDF or Word
// document or sends it to a printer. Needs a QGuiApplication (main.cpp makes
// one on the offscreen platform for this verb).

#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "model/FolderList.h"
#include "print/PrintSession.h"
#include "print/ReportStyle.h"
#include "printer/QPrinterControl.h"
#include "printer/QPrinterSink.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace zv::cli {

int verbPrint(const QStringList& args)
{
    const QString verb = QStringLiteral("print");
    QString albumPath;
    QString pdf;
    QString docx;
    QString printerName;
    QString folder;
    QString format;
    QString pages;
    bool hasFolder = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Takes the argument after the option and moves i past it. It fails when nothing follows,
        // when the target already has a value (the option was repeated) or when the value is
        // empty.
        auto value = [&](QString* target) {
            if (i + 1 >= args.size() || !target->isEmpty())
                return false;
            *target = args.at(++i);
            return !target->isEmpty();
        };
        if (a == QLatin1String("--pdf")) {
            if (!value(&pdf))
                return usage(verb, QStringLiteral("--pdf には出力するPDFファイルを一つ指定してください"));
        } else if (a == QLatin1String("--docx")) {
            if (!value(&docx))
                return usage(verb, QStringLiteral("--docx には出力するWord文書を一つ指定してください"));
        } else if (a == QLatin1String("--printer")) {
            if (!value(&printerName))
                return usage(verb, QStringLiteral("--printer にはプリンタ名を一つ指定してください"));
        } else if (a == QLatin1String("--folder")) {
            // With hasFolder a second --folder is refused, and later an absent folder can be told
            // from a given one.
            if (hasFolder || !value(&folder))
                return usage(verb, QStringLiteral("--folder には分類フォルダのパスを一つ指定してください"));
            hasFolder = true;
        } else if (a == QLatin1String("--format")) {
            if (!value(&format))
                return usage(verb, QStringLiteral("--format には印刷スタイルを一つ指定してください"));
        } else if (a == QLatin1String("--pages")) {
            if (!value(&pages))
                return usage(verb, QStringLiteral("--pages にはページの範囲（例 5-7）を指定してください"));
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            return usage(verb, QStringLiteral("引数が多すぎます"));
        }
    }
    if (albumPath.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルを指定してください"));
    // Each given output counts as 1, so the sum must be exactly 1: none gives 0, --pdf with --docx
    // gives 2.
    if (int(!pdf.isEmpty()) + int(!docx.isEmpty()) + int(!printerName.isEmpty()) != 1)
        return usage(verb, QStringLiteral("--pdf、--docx、--printer のどれか一つを指定してください"));

    QString formatName;
    if (!format.isEmpty()) {
        // The internal name is tried before the caption, so it wins if one text fits both.
        const PageFormat* f = pageformat::byName(format);
        if (!f)
            f = pageformat::byCaption(format);
        if (!f) {
            // The message lists each style as name(caption), either of which is accepted.
            QStringList names;
            for (const PageFormat& known : pageformat::all())
                names << QString::fromLatin1(known.name) + QLatin1Char('(') + QString::fromUtf8(known.caption) + QLatin1Char(')');
            return usage(verb, QStringLiteral("不明な印刷スタイルです：%1（%2）").arg(format, names.join(QStringLiteral("、"))));
        }
        formatName = QString::fromLatin1(f->name);
    }
    // 0 for both stands for no range, that is, all pages.
    int first = 0;
    int last = 0;
    if (!pages.isEmpty()) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)(?:-(\\d+))?$")).match(pages);
        if (!m.hasMatch())
            return usage(verb, QStringLiteral("--pages にはページの範囲（例 5-7）を指定してください：%1").arg(pages));
        // "5-7" gives 5 and 7, "5" gives 5 and 5, and "7-5" is refused. A number too large for int
        // becomes 0, which the check below refuses as well.
        first = m.captured(1).toInt();
        last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        if (first < 1 || last < first)
            return usage(verb, QStringLiteral("--pages の範囲が正しくありません：%1").arg(pages));
    }

    std::unique_ptr<OpenedAlbum> opened = openAlbumFile(albumPath);
    if (!opened)
        return fail(QStringLiteral("アルバムを開けませんでした：%1").arg(albumPath));
    Album& album = opened->album;

    PrintSession session(album);
    bool candidates = false;
    if (hasFolder) {
        // Checked first so that a wrong path gets its own message and is not reported as photos
        // that can't be loaded.
        if (!album.FolderList().SearchFolder(folder))
            return fail(QStringLiteral("分類フォルダがありません：%1").arg(folder));
        candidates = session.openFolder(folder);
    } else {
        candidates = session.openWholeAlbum();
    }
    if (!candidates)
        return fail(QStringLiteral("印刷する写真を読み込めませんでした"));

    // The control refers to the printer, so it is declared after it and destroyed before it. Both
    // stay empty for PDF and Word output.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPrinterControl> printerControl;
    if (!printerName.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        // An unknown printer name gives a null info here, which stops the verb before a QPrinter
        // is made from it.
        if (info.isNull())
            return fail(QStringLiteral("プリンタがありません：%1").arg(printerName));
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printerControl = std::make_unique<QPrinterControl>(*printer);
        // The session gets a plain pointer; printerControl remains the owner. This has to come
        // before the style is applied to the control.
        session.setControl(printerControl.get());
    }

    // As the print window opens: the style on the control, the format
    // chosen, the controls taken over (the album file is left as it is).
    session.applyStyleToControl();
    // The controls start from the album's style, and a format from the command line is put over
    // them before RePreview takes them in.
    PrintSession::Controls controls = session.controlsFromStyle();
    if (!formatName.isEmpty())
        session.chooseFormat(controls, formatName);
    if (!session.RePreview(controls))
        return fail(QStringLiteral("印刷設定が正しくありません"));
    // The page count is read only after RePreview has succeeded with the final controls; an
    // earlier value would not reflect the chosen format.
    if (session.pageCount() == 0)
        return fail(QStringLiteral("印刷対象の写真がありません。"));
    // Checking the upper end is enough, because first is at most last. Without a range last is 0
    // and passes.
    if (last > session.pageCount())
        return fail(QStringLiteral("--pages の範囲がページ数（%1）を超えています").arg(session.pageCount()));

    PrintSession::Outcome outcome = PrintSession::Outcome::Failed;
    if (!pdf.isEmpty()) {
        outcome = session.writePdf(QFileInfo(pdf).absoluteFilePath(), first, last);
    } else if (!docx.isEmpty()) {
        outcome = session.writeDocx(QFileInfo(docx).absoluteFilePath(), first, last);
    } else {
        QPrinterSink sink(*printer);
        // The sink is given a quality only when the style turns PrintQuality on; otherwise it
        // keeps its own setting.
        if (session.style().PrintQuality)
            sink.setQuality(session.style().PreviewQuality);
        outcome = session.print(sink, first, last);
    }
    // Pages 5-7 give 7 - 5 + 1 = 3; without a range a print of 12 pages gives 12 - 1 + 1 = 12.
    const int written = (last > 0 ? last : session.pageCount()) - (first > 0 ? first : 1) + 1;
    // Closed before the outcome is looked at, so the failing outcomes pass through here too.
    opened->close();
    switch (outcome) {
    case PrintSession::Outcome::Done:
        break;
    case PrintSession::Outcome::Cancelled:
        return fail(QStringLiteral("印刷を中止しました"));
    case PrintSession::Outcome::Declined:
        return fail(QStringLiteral("印刷しませんでした"));
    case PrintSession::Outcome::Failed:
        return fail(session.lastError().isEmpty() ? QStringLiteral("印刷できませんでした") : session.lastError());
    }
    out(QString::number(written));
    // The output is finished and its page count printed by now, but the verb still ends as failed
    // so that a caller notices the missing pictures.
    if (!session.unreadableFiles().isEmpty())
        return fail(QStringLiteral("読み込めない画像ファイルが %1 件あります").arg(session.unreadableFiles().size()));
    return Success;
}

} // namespace zv::cli
