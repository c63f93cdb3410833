#include "app/AppState.h"
#include "app/StartMenu.h"
#include "app/StartUp.h"
#include "cli/Cli.h"

#include <algorithm>

namespace zv::cli {

// zorvane-cli standards: the standards the start menu offers, tab by tab in
// display order, one per line: tab number (0-3, 4 for the fifth tab),
// display name and environment file, separated by TABs.
int verbStandards(const QStringList& args)
{
    if (!args.isEmpty())
        return usage(QStringLiteral("standards"), QStringLiteral("引数が多すぎます"));

    // The start-up steps the start menu relies on: folders, branding, the
    // installed data in the user data folder and the display list.
    StartUpHost host;
    StartUp startUp(host);
    startUp.determineProgramFolder();
    startUp.readBranding();
    startUp.determineUserDataFolder();
    if (!startUp.installData())
        return Failure;
    startUp.loadYStatus();

    QList<StartMenu::Offered> offered = StartMenu::offeredStandards(&appState().environmentEntries);
    std::stable_sort(offered.begin(), offered.end(),
                     [](const StartMenu::Offered& a, const StartMenu::Offered& b) { return a.tab < b.tab; });
    for (const StartMenu::Offered& o : offered)
        out(QString::number(o.tab) + QLatin1Char('\t') + o.name + QLatin1Char('\t') + o.file);
    return Success;
}

} // namespace zv::cli
