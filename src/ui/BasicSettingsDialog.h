#pragma once

#include "app/BasicSettings.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace zv::ui {

// The window "環境設定" over BasicSettings: the backup generations on the
// first page, the jump of the check result on the second, "設定" and "閉じる".
class BasicSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit BasicSettingsDialog(QWidget* parent = nullptr);

    static void run(QWidget* parent = nullptr);

    // Leaving the generations field: the bounds check of the model.
    void leaveGenerations();
    // "設定"; the window stays open.
    bool clickSet();

    QLineEdit* generationsField() const { return m_generations; }
    QRadioButton* cardOption() const { return m_card; }
    QRadioButton* tableOption() const { return m_table; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    void syncToModel();

    BasicSettings m_model;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_generations = nullptr;
    QRadioButton* m_card = nullptr;
    QRadioButton* m_table = nullptr;
};

} // namespace zv::ui
