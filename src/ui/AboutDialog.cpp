/*
 * Shows a modal window with the product title, its version and the names of the standards found in
 * the environment files. run() builds the dialog on the stack and blocks until it closes; the
 * constructor fills the list once from standardNames(), so later file changes appear only in a new
 * dialog.
 */
#include "ui/AboutDialog.h"

#include "app/AppState.h"
#include "app/Environment.h"
#include "app/Version.h"
#include "app/YStatus.h"
#include "platform/Files.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::ui {

QString AboutDialog::titleText()
{
    // arg() applies to the number pattern alone, so a percent sign in the title stays as it is.
    // Version 1, 2, 3 gives "<title> Ver 1.2.3".
    return appState().oem.title + QStringLiteral(" Ver ")
           + QStringLiteral("%1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision);
}

QStringList AboutDialog::standardNames()
{
    const AppState& s = appState();
    QStringList names;
    const QStringList lines = YStatus::readLines(s.userFile(QStringLiteral("Env/") + YStatus::fileName()));
    for (const QString& line : lines) {
        // Lines without a file name, or with one isPlainName() rejects, are skipped before the
        // name is joined to the path.
        const QString file = YStatus::parseLine(line).file.trimmed();
        if (file.isEmpty() || !files::isPlainName(file))
            continue;
        bool ok = false;
        // The list of files comes from the user folder, the files themselves from the program
        // folder; one that cannot be read is left out.
        const EnvironmentList env = readEnvironmentFile(s.programFile(QStringLiteral("Env/") + file), &ok);
        if (ok)
            names << env.value(EnvironmentList::defaultTemplateName());
    }
    return names;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(titleText(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    root->addWidget(title);
    const OemInfo& oem = appState().oem;
    if (!oem.compName.isEmpty())
        root->addWidget(new QLabel(oem.compName, this));

    root->addWidget(new QLabel(QStringLiteral("適用基準（案）・要領（案）"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstStandards"));
    m_list->addItems(standardNames());
    // Stretch 1 gives the list the extra height when the window grows.
    root->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    root->addWidget(buttons);
    resize(480, 360);
}

void AboutDialog::run(QWidget* parent)
{
    AboutDialog window(parent);
    window.exec();
}

} // namespace zv::ui
