#pragma once

#include "print/ReportStyle.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace zv {
class PropertyList;
}

namespace zv::ui {

// A check-box list of items for choosing which items a print or output uses
// (key = item key, text = caption). The print, photo list and digest windows
// use it.
class PropertyListBoxCtl : public QWidget {
    Q_OBJECT
public:
    explicit PropertyListBoxCtl(QWidget* parent = nullptr);

    // Lists every item except those captioned "印刷", "電子納品" or
    // "写真ファイル名", in list order, unchecked.
    void setPropertyList(const PrintItemList& items);
    // The same from item definitions: only visible items are listed.
    void setPropertyList(const PropertyList& items);

    // A copy of every listed item in the list's current order, Value "1"
    // when checked and "0" otherwise.
    PrintItemList SelectedPropertyList() const;
    // Checks the entries of the given items whose value is "1" and unchecks
    // the others; entries of other items keep their state, unknown items are
    // ignored, nothing happens while the list is empty.
    void setSelectedPropertyList(const PrintItemList& items);

    // 0 moves the selected entry one place up, 1 one place down (keeping its
    // check mark and selection); any other direction shows "SortList入力値エラー".
    void SortList(int direction);
    // Checks that entry; unknown keys are ignored.
    void SetCheck(const QString& key);

    QListWidget* list() const { return m_list; }

signals:
    // An entry was checked, unchecked or moved.
    void Click();

private:
    void add(const QString& key, const QString& caption);
    QListWidgetItem* entry(const QString& key) const;

    QListWidget* m_list = nullptr;
};

} // namespace zv::ui
