#pragma once

#include <QApplication>

namespace zvtest {

// The one application object the widget tests need.
inline QApplication& uiApp()
{
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace zvtest
