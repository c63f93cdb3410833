#include "cli/Cli.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The print verb paints pages: a GUI application, on the offscreen
    // platform unless another is asked for.
    std::unique_ptr<QCoreApplication> app;
    if (zv::cli::needsGui(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("zorvane-cli"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    return zv::cli::run(QCoreApplication::arguments().mid(1));
}
