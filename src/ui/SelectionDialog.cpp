/*
 * Applies one bulk change of print or delivery flags to a chosen range of photos and stays open
 * for the next one. The radio buttons hold the range and each action button calls run, which reads
 * the range at that moment and hands both to a BulkSelection. A refresh callback then lets the
 * caller redraw. Both button arrays are indexed by the enum values of BulkSelection, so the enums
 * and the arrays have to stay in step.
 */
#include "ui/SelectionDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace zv::ui {

SelectionDialog::SelectionDialog(Album& album, const QString& folder, bool torima, std::function<void()> refresh,
                                 QWidget* parent)
    : QDialog(parent), m_album(album), m_folder(folder), m_refresh(std::move(refresh))
{
    setWindowTitle(QStringLiteral("選択ダイアログ"));
    setObjectName(QStringLiteral("SelCheck"));
    auto* layout = new QVBoxLayout(this);
    auto* current = new QGroupBox(QStringLiteral("現在選択されているフォルダ"), this);
    auto* currentLayout = new QVBoxLayout(current);
    currentLayout->addWidget(new QLabel(folder, current));
    layout->addWidget(current);

    auto* targets = new QGroupBox(QStringLiteral("対象"), this);
    auto* targetLayout = new QVBoxLayout(targets);
    const QString targetTexts[] = {QStringLiteral("全写真を対象"), QStringLiteral("指定したフォルダのみ対象"),
                                   QStringLiteral("指定したフォルダ以下全ての写真が対象")};
    // The order is fixed by target(): entry 1 is Folder, entry 2 is FolderAndBelow, and entry 0 is
    // the whole album.
    for (int i = 0; i < 3; ++i) {
        m_targets[i] = new QRadioButton(targetTexts[i], targets);
        targetLayout->addWidget(m_targets[i]);
    }
    layout->addWidget(targets);
    // Without a folder only the whole album can be chosen.
    m_targets[1]->setEnabled(!folder.isEmpty());
    m_targets[2]->setEnabled(!folder.isEmpty());
    // The current folder is the proposal when there is one; otherwise the whole album is, because
    // the other two choices were just disabled.
    m_targets[folder.isEmpty() ? 0 : 1]->setChecked(true);

    // Builds one titled row of buttons and returns its box. It captures the constructor's locals
    // by reference, so it must not be kept beyond the constructor; the click handlers inside
    // capture just the dialog and the action.
    auto frame = [&](const QString& title, std::initializer_list<std::pair<BulkSelection::Action, QString>> actions) {
        auto* box = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(box);
        for (const auto& [action, text] : actions) {
            auto* b = new QPushButton(text, box);
            // The enum value is the array index, so an added action needs a larger m_actions.
            m_actions[int(action)] = b;
            // A plain copy, because a C++17 lambda cannot capture a structured binding.
            const BulkSelection::Action a = action;
            connect(b, &QPushButton::clicked, this, [this, a] { run(a); });
            row->addWidget(b);
        }
        layout->addWidget(box);
        return box;
    };
    frame(QStringLiteral("印刷"), {{BulkSelection::Action::PrintOn, QStringLiteral("全選択")},
                                  {BulkSelection::Action::PrintOff, QStringLiteral("全解除")},
                                  {BulkSelection::Action::PrintFromDelivery, QStringLiteral("電子納品対象のみ選択")}});
    m_delivery = frame(QStringLiteral("電子納品"),
                       {{BulkSelection::Action::DeliveryOn, QStringLiteral("全選択")},
                        {BulkSelection::Action::DeliveryOff, QStringLiteral("全解除")},
                        {BulkSelection::Action::DeliveryFromPrint, QStringLiteral("印刷対象のみ選択")}});
    // Hides the delivery row and also the print button that takes its choice from the delivery
    // flags. The hidden buttons still exist, so actionButton returns them as before.
    if (torima) {
        m_delivery->hide();
        m_actions[int(BulkSelection::Action::PrintFromDelivery)]->hide();
    }
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    // Closing has nothing left to apply or undo: each action took effect when its button was
    // pressed.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void SelectionDialog::setTarget(BulkSelection::Target target)
{
    QRadioButton* b = targetButton(target);
    // A request for a folder range is ignored when the dialog has no folder, and the present
    // choice stays.
    if (b && b->isEnabled())
        b->setChecked(true);
}

BulkSelection::Target SelectionDialog::target() const
{
    if (m_targets[1]->isChecked())
        return BulkSelection::Target::Folder;
    if (m_targets[2]->isChecked())
        return BulkSelection::Target::FolderAndBelow;
    return BulkSelection::Target::Album;
}

QRadioButton* SelectionDialog::targetButton(BulkSelection::Target target) const
{
    return m_targets[int(target)];
}

QPushButton* SelectionDialog::actionButton(BulkSelection::Action action) const
{
    return m_actions[int(action)];
}

// Uses a new BulkSelection for each call, so no state is carried from one action to the next. The
// refresh callback is skipped just for Declined; each other outcome redraws, even if it changed
// nothing.
BulkSelection::Outcome SelectionDialog::run(BulkSelection::Action action)
{
    const BulkSelection::Outcome outcome = BulkSelection(m_album).run(action, target(), m_folder);
    if (outcome != BulkSelection::Outcome::Declined && m_refresh)
        m_refresh();
    return outcome;
}

} // namespace zv::ui
