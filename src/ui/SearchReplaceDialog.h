#pragma once

#include "editing/PhotoSearch.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zv::ui {

// "検索と置換": the search tab (three conditions with And/Or below the
// search folder) and the replace tab (a text in every visible item of the
// album). Every hit is shown by the main window (SearchActivePhotoProperty);
// the conditions are kept for the next opening.
class SearchReplaceDialog : public QDialog {
    Q_OBJECT
public:
    using ShowHit = std::function<void(const QString& photoKey, const QString& itemKey)>;

    // `folder`: the search folder (empty: every folder, "全フォルダ").
    SearchReplaceDialog(Album& album, const QString& folder, ShowHit showHit, QWidget* parent = nullptr);
    ~SearchReplaceDialog() override;

    // The conditions as the window shows them.
    SearchConditions conditions() const;
    void setConditions(const SearchConditions& conditions);

    // "次を検索" of the search tab and of the replace tab; "置    換"; "全て置換".
    PhotoSearch::Step findNext();
    PhotoSearch::Step findNextToReplace();
    bool replaceOne();
    PhotoSearch::ReplaceAllResult replaceAll();

    QTabWidget* tabs() const { return m_tabs; }
    QLabel* folderLabel() const { return m_folderLabel; }
    QComboBox* itemChoice(int i) const { return m_items[size_t(i)]; }
    QLineEdit* textBox(int i) const { return m_texts[size_t(i)]; }
    QComboBox* linkChoice(int i) const { return m_links[size_t(i)]; }
    QLineEdit* replaceFindBox() const { return m_find; }
    QLineEdit* replacementBox() const { return m_replacement; }

protected:
    void done(int result) override;

private:
    void keep();

    Album& m_album;
    QString m_folder;
    ShowHit m_showHit;
    PhotoSearch m_search;
    PhotoSearch m_replaceSearch;
    QStringList m_keys; // item keys of the list entries after "(全ての項目)"
    QTabWidget* m_tabs = nullptr;
    QLabel* m_folderLabel = nullptr;
    std::array<QComboBox*, 3> m_items{};
    std::array<QLineEdit*, 3> m_texts{};
    std::array<QComboBox*, 2> m_links{};
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replacement = nullptr;
};

} // namespace zv::ui
