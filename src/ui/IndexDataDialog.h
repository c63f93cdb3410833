#pragma once

#include "delivery/WorksExplanation.h"
#include "xml/XmlDocument.h"

#include <QDialog>

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace zv {
class Album;
}

namespace zv::ui {

// "管理情報の入力": the album's management index data as a tree of items
// (groups that repeat, such as 住所情報, as nodes holding their items). The
// value column is edited in place; the definitions of the works explanation
// file give each item's character class, length and required mark.
// Repeated groups are added and removed. OK hands the edited data to the
// album; Cancel leaves it as it was.
class IndexDataDialog : public QDialog {
    Q_OBJECT
public:
    IndexDataDialog(Album& album, const std::optional<WorksExplanation>& works, QWidget* parent = nullptr);
    ~IndexDataDialog() override;

    QTreeWidget* tree() const { return m_tree; }
    // Makes the item of that name and running number current.
    void selectItem(const QString& name, int number);
    // Sets the value of the current item; false (with a message) when it is
    // longer than the item's length.
    bool setCurrentValue(const QString& value);
    // Adds a group like the current one (after the last of its name).
    bool addGroup();
    // Removes the current group unless it is the last of its name.
    bool removeGroup();
    // The edited data into the album (OK).
    void apply();

    const XmlDocument& edited() const { return m_copy; }

protected:
    void accept() override;

private:
    void fill();
    QTreeWidgetItem* groupOfCurrent() const;
    const IndexItemSetting* settingOf(const QString& name) const;

    Album& m_album;
    const std::optional<WorksExplanation>& m_works;
    XmlDocument m_copy;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    bool m_filling = false;
};

} // namespace zv::ui
