#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace zv::ui {

// The window "Zorvaneについて": the product title with its version and the
// standards of the user's display list.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static void run(QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("Zorvaneについて"); }
    // "<title> Ver 18.0.0".
    static QString titleText();
    // DefaultTemplateName of every environment file the user's Ystatus.ini
    // lists, in line order (files that do not load are left out).
    static QStringList standardNames();

    QListWidget* standardsList() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};

} // namespace zv::ui
