// zorvane-cli new: makes a new album (document, files folder, database) of an
// installed standard, as the new-album command of the main window does.

#include "app/Environment.h"
#include "app/StandardDefinition.h"
#include "app/Version.h"
#include "cli/AlbumVerbSupport.h"
#include "cli/Cli.h"
#include "model/AlbumFiles.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace zv::cli {
namespace {

// What verbNew needs to create the album. findStandard fills it for a standard; for a general
// album verbNew sets the names itself and the definition keeps its default values.
struct StandardChoice {
    QString templateName;
    QString templateFolder;
    QString environmentFile;
    StandardDefinition definition;
};

// The standard of that name: its definition file in Def/ (matched by name or
// file name), its environment file in Env/ (matched by DefaultTemplateName)
// and its template.
bool findStandard(const QString& name, StandardChoice* choice, QStringList* known)
{
    const QString programDir = paths::programDir();
    bool found = false;
    const QStringList defs = files::filesWithExtension(files::join(programDir, QStringLiteral("Def")), QStringLiteral("xml"));
    for (const QString& file : defs) {
        const auto d = StandardDefinition::read(programDir, file);
        // A definition that can't be read or has no name is neither offered nor listed as known.
        if (!d || d->name.isEmpty())
            continue;
        known->append(d->name);
        // The first match wins, but the loop goes on so that the list of known names is complete
        // for the error message.
        if (!found && (d->name == name || file == name)) {
            choice->definition = *d;
            found = true;
        }
    }
    if (!found)
        return false;

    const QString envDir = files::resolve(files::join(programDir, QStringLiteral("Env")));
    for (const QString& file : files::filesWithExtension(envDir, QStringLiteral("env"))) {
        const EnvironmentList env = readEnvironmentFile(QDir(envDir).filePath(file));
        if (env.value(EnvironmentList::defaultTemplateName()) != choice->definition.name)
            continue;
        // With a match in Zorvane1.env and another in Own.env, Own.env is kept whichever is read
        // first: the shared file only fills an empty choice, while the other one replaces what is
        // there. Among several shared files the first stays.
        if (!choice->environmentFile.isEmpty() && file.startsWith(QLatin1String("Zorvane")))
            continue; // a standard's own environment file wins over the shared ones
        choice->environmentFile = file;
        choice->templateName = choice->definition.name;
        const QString folder = env.value(EnvironmentList::templateFolder());
        // An environment file that names no template folder gets Templates under the program
        // folder.
        choice->templateFolder = files::resolve(files::join(programDir, folder.isEmpty() ? QStringLiteral("Templates") : folder))
            + QLatin1Char('/');
    }
    // No environment file names this standard: the template is looked up by the definition's photo
    // file, and the standard's own name is the last resort. The standard template folder and a
    // fixed environment file go with it.
    if (choice->templateName.isEmpty()) {
        choice->templateName = templateForPhotoFile(programDir, choice->definition.photoFile);
        if (choice->templateName.isEmpty())
            choice->templateName = choice->definition.name;
        choice->templateFolder = templateFolderFor(false);
        choice->environmentFile = QStringLiteral("Zorvane2.env");
    }
    return true;
}

} // namespace

int verbNew(const QStringList& args)
{
    const QString verb = QStringLiteral("new");
    QString path;
    QString standard;
    bool general = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--standard")) {
            if (++i >= args.size())
                return usage(verb, QStringLiteral("--standard の値がありません"));
            standard = args.at(i);
        } else if (a == QLatin1String("--general")) {
            general = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return usage(verb, QStringLiteral("不明なオプションです：%1").arg(a));
        } else if (path.isEmpty()) {
            path = a;
        } else {
            return usage(verb, QStringLiteral("引数が多すぎます"));
        }
    }
    if (path.isEmpty())
        return usage(verb, QStringLiteral("アルバムファイルを指定してください"));
    // Both sides are true when both options are given and both are false when neither is, so
    // exactly one of them passes.
    if (general == !standard.isEmpty())
        return usage(verb, QStringLiteral("--standard と --general のどちらか一つを指定してください"));
    const QString albumPath = QFileInfo(path).absoluteFilePath();
    // The kind of album asked for has to agree with the kind the file name stands for.
    if (albumfiles::isGeneralAlbumPath(albumPath) != general)
        return usage(verb, general ? QStringLiteral("一般アルバムのファイルは .csb です")
                                   : QStringLiteral("工事アルバムのファイルは .csa です"));
    // The test above only shows that the path is not a general album's; this one also turns away
    // other extensions.
    if (!general && !files::hasExtension(albumPath, QStringLiteral("csa")))
        return usage(verb, QStringLiteral("工事アルバムのファイルは .csa です"));
    // A files folder left without its document blocks the new album too, so existing photos are
    // not mixed into it.
    if (QFileInfo::exists(albumPath) || QFileInfo::exists(albumfiles::filesFolder(albumPath)))
        return fail(QStringLiteral("アルバムは既に存在します：%1").arg(albumPath));
    // The parent folder must be there already; this verb doesn't check for it by creating it.
    if (!QFileInfo(QFileInfo(albumPath).path()).isDir())
        return fail(QStringLiteral("フォルダがありません：%1").arg(QFileInfo(albumPath).path()));

    StandardChoice choice;
    if (general) {
        const QString programDir = paths::programDir();
        const EnvironmentList env =
            readEnvironmentFile(files::resolve(files::join(programDir, QStringLiteral("Env/ZorvaneI.env"))));
        choice.templateName = env.value(EnvironmentList::defaultTemplateName());
        choice.templateFolder = templateFolderFor(true);
        choice.environmentFile = QStringLiteral("ZorvaneI.env");
        if (choice.templateName.isEmpty())
            return fail(QStringLiteral("一般アルバムのテンプレートが見つかりません"));
    } else {
        QStringList known;
        // Here known serves only the error message, which lists the installed names when the
        // lookup fails.
        if (!findStandard(standard, &choice, &known))
            return fail(QStringLiteral("要領・基準が見つかりません：%1（インストール済み：%2）")
                            .arg(standard, known.join(QStringLiteral("、"))));
    }

    OpenedAlbum made;
    AlbumContext context;
    context.generalAlbum = general;
    // For a general album this is the default kind, since no definition was read.
    context.standardKind = choice.definition.kind;
    context.environmentFile = choice.environmentFile;
    context.programVersion =
        QStringLiteral("%1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision);
    // CreateAlbum is given only the template name, so the context and the template folder have to
    // be on the album before it runs.
    made.album.setContext(context);
    made.album.setTemplateFolder(choice.templateFolder);
    if (!made.album.CreateAlbum(choice.templateName))
        return fail(QStringLiteral("アルバムを作成できませんでした"));

    AlbumPersisterCsa::Options options;
    options.standard.definitionFile = choice.definition.fileName;
    options.standard.kind = choice.definition.kind;
    options.standard.worksFile = choice.definition.worksFile;
    options.standard.programDir = paths::programDir();
    // The persister is bound to the absolute path and kept in made next to the album and the
    // store, so that the close below works on all of them together.
    made.persister = AlbumPersisterCsa(albumPath, options);
    if (!made.persister.CreateStore(made.album, made.store))
        return fail(QStringLiteral("アルバムを作成できませんでした：%1").arg(albumPath));
    made.close();
    // The path is printed only after the album is created, stored and closed, so a script may take
    // this line as the sign of success.
    out(albumPath);
    return Success;
}

} // namespace zv::cli
