#include "cli/Cli.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvane-cli"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    return zv::cli::run(QCoreApplication::arguments().mid(1));
}
