#pragma once

#include "editing/BulkSelection.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zv::ui {

// "選択ダイアログ": switches the print or delivery flag of every photo of the
// album, of the current folder, or of the folder and below.
class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    // `folder`: the current folder (empty: none, only the whole album can be
    // chosen); `refresh` runs after each change (the photo list's view).
    SelectionDialog(Album& album, const QString& folder, bool torima, std::function<void()> refresh,
                    QWidget* parent = nullptr);

    void setTarget(BulkSelection::Target target);
    BulkSelection::Target target() const;
    BulkSelection::Outcome run(BulkSelection::Action action);

    QRadioButton* targetButton(BulkSelection::Target target) const;
    QPushButton* actionButton(BulkSelection::Action action) const;
    QGroupBox* deliveryFrame() const { return m_delivery; }

private:
    Album& m_album;
    QString m_folder;
    std::function<void()> m_refresh;
    QRadioButton* m_targets[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_actions[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    QGroupBox* m_delivery = nullptr;
};

} // namespace zv::ui
