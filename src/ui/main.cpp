#include "ui/DesktopComposition.h"

#include <QApplication>

// zorvane                 the start-up sequence, then the main window
// zorvane <album path>    the same, opening that album
// (the comma-separated words of the command line, "RELATION,<path>",
// "TORIMAH", "TORIMAU", "/c <file>", are understood as well)
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto desktop = zv::ui::buildDesktop();
    if (desktop->start(app.arguments().mid(1)) == zv::StartUp::Outcome::Ended)
        return 0;
    return app.exec();
}
