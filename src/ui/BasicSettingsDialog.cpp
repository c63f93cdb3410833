/*
 * Edits the two basic settings through a BasicSettings model that the dialog owns. The constructor
 * opens the model and fills the controls; later the controls are copied into the model before it
 * checks or stores anything. The generations text is then read back, because the model may have
 * corrected it. The stepper writes straight into the text field, so that field is the single
 * source for the number.
 */
#include "ui/BasicSettingsDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

// The up-down control beside the generations field: steps the field within
// the allowed range.
class GenerationsStepper : public QSpinBox {
public:
    // Only the arrows of the spin box are wanted: its own edit line is hidden and the width cut
    // down to the buttons.
    GenerationsStepper(QLineEdit* field, QWidget* parent) : QSpinBox(parent), m_field(field)
    {
        setRange(BasicSettings::kMinGenerations, BasicSettings::kMaxGenerations);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        lineEdit()->setVisible(false);
        setFixedWidth(22);
    }
    // The base class is not called, so the spin box's own value never moves; each step starts from
    // the field's text. Text that is no number counts as 0, so one step up from an empty field
    // gives 1 before the bounds apply.
    void stepBy(int steps) override
    {
        const int v = qBound(BasicSettings::kMinGenerations, m_field->text().toInt() + steps,
                             BasicSettings::kMaxGenerations);
        m_field->setText(QString::number(v));
    }

protected:
    // The base class would judge by its own value, which does not follow the field, and could
    // block an arrow at the end of the range. Both stay enabled, and stepBy() does the limiting.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    QLineEdit* m_field;
};

} // namespace

BasicSettingsDialog::BasicSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBasic"));
    setWindowTitle(BasicSettings::caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabBasic"));

    // Page 1: backup generations.
    auto* backup = new QWidget(m_tabs);
    auto* backupLayout = new QVBoxLayout(backup);
    auto* backupText = new QLabel(
        QStringLiteral("【バックアップのタイミング】\n"
                       "アルバムを開いたときに自動的にバックアップを作成します。\n"
                       "バックアップはアルバムの「BackUp」フォルダに保存されます。\n"
                       "保存するバックアップの世代数を設定してください。"),
        backup);
    backupText->setObjectName(QStringLiteral("lblBackUp"));
    backupText->setWordWrap(true);
    backupLayout->addWidget(backupText);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("バックアップ世代数："), backup));
    m_generations = new QLineEdit(backup);
    m_generations->setObjectName(QStringLiteral("txtBackUp"));
    // Keeps letters out while typing; the allowed range is checked by the model. QLineEdit holds
    // back editingFinished while the validator finds the text incomplete, so an empty field first
    // reaches the model through clickSet().
    m_generations->setValidator(new QIntValidator(-999, 9999, m_generations));
    m_generations->setMaximumWidth(60);
    m_generations->setAlignment(Qt::AlignRight);
    row->addWidget(m_generations);
    row->addWidget(new GenerationsStepper(m_generations, backup));
    row->addStretch(1);
    backupLayout->addLayout(row);
    backupLayout->addStretch(1);
    m_tabs->addTab(backup, QStringLiteral("バックアップ"));

    // Page 2: jump of the delivery check result.
    auto* check = new QWidget(m_tabs);
    auto* checkLayout = new QVBoxLayout(check);
    auto* frame = new QGroupBox(QStringLiteral(" 【チェック結果エラー箇所への移動方法】 "), check);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* checkText = new QLabel(
        QStringLiteral("電子納品データチェック結果の行をダブルクリックしたときの\n"
                       "エラー箇所への移動方法を選択してください。"),
        frame);
    checkText->setWordWrap(true);
    frameLayout->addWidget(checkText);
    // Both options share the frame as parent, which makes them exclusive without a button group.
    m_card = new QRadioButton(QStringLiteral("「カード形式」で表示する"), frame);
    m_card->setObjectName(QStringLiteral("optCard"));
    m_table = new QRadioButton(QStringLiteral("「表形式」で表示する"), frame);
    m_table->setObjectName(QStringLiteral("optTable"));
    frameLayout->addWidget(m_card);
    frameLayout->addWidget(m_table);
    checkLayout->addWidget(frame);
    checkLayout->addStretch(1);
    m_tabs->addTab(check, QStringLiteral("チェック結果"));
    root->addWidget(m_tabs, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* set = new QPushButton(QStringLiteral("設定"), this);
    set->setObjectName(QStringLiteral("cmdOK"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(set);
    buttons->addWidget(close);
    root->addLayout(buttons);

    connect(m_generations, &QLineEdit::editingFinished, this, [this] { leaveGenerations(); });
    connect(set, &QPushButton::clicked, this, [this] { clickSet(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The model has to be opened before its values fill the controls. setText() does not emit
    // editingFinished, so this filling does not trigger leaveGenerations().
    m_model.open();
    m_generations->setText(m_model.generationsText());
    (m_model.tableForm() ? m_table : m_card)->setChecked(true);
    resize(440, 300);
}

// Copies both pages, so the model never works with one fresh and one stale value.
void BasicSettingsDialog::syncToModel()
{
    m_model.setGenerationsText(m_generations->text());
    m_model.setTableForm(m_table->isChecked());
}

void BasicSettingsDialog::leaveGenerations()
{
    syncToModel();
    m_model.leaveGenerations();
    m_generations->setText(m_model.generationsText());
}

// Syncs by itself, since the stepper changes the field without leaveGenerations() being run. The
// text is read back even when storing failed.
bool BasicSettingsDialog::clickSet()
{
    syncToModel();
    const bool stored = m_model.apply();
    m_generations->setText(m_model.generationsText());
    return stored;
}

void BasicSettingsDialog::run(QWidget* parent)
{
    BasicSettingsDialog window(parent);
    // Centres the window in the screen area left free by task bars. With an area of 1920 x 1040 at
    // the origin and a window of 440 x 300, the centres are (959, 519) and (219, 149), so it moves
    // to (740, 370).
    if (QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.exec();
}

} // namespace zv::ui
