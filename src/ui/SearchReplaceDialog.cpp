/*
 * Runs step-by-step search and replacement over one album from a window with two tabs. The widgets
 * are the working state: conditions() reads them into a SearchConditions and setConditions()
 * writes one back. Each search or replace action first stores that value in
 * SearchConditions::kept(), which a later window loads in its constructor. The two tabs step
 * through separate PhotoSearch objects, and the hits they find go to the caller's ShowHit callback
 * with a photo key and an item key.
 */
#include "ui/SearchReplaceDialog.h"

#include "model/Album.h"
#include "platform/Interaction.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zv::ui {
namespace {

QPushButton* addButton(QBoxLayout* layout, QWidget* parent, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    // The visible text doubles as the object name. Both tabs have a "次を検索" and a "ｷｬﾝｾﾙ" button,
    // so a lookup by name has to start from the tab's page to be unique.
    b->setObjectName(text);
    layout->addWidget(b);
    return b;
}

} // namespace

// The album is held by reference here and given to both searches, so it must outlive the dialog.
// An empty ShowHit is allowed, since the callers test it before each use.
SearchReplaceDialog::SearchReplaceDialog(Album& album, const QString& folder, ShowHit showHit, QWidget* parent)
    : QDialog(parent), m_album(album), m_folder(folder), m_showHit(std::move(showHit)), m_search(album),
      m_replaceSearch(album)
{
    setWindowTitle(QStringLiteral("検索と置換"));
    setObjectName(QStringLiteral("SearchReplace"));
    const PropertyList& defs = album.PhotoList().PhotoPropertyList();
    // m_keys has no entry for "(全ての項目)", so list index n stands for m_keys[n - 1]. conditions()
    // and setConditions() both depend on this shift, and the captions must be added in the order
    // of m_keys.
    m_keys = PhotoSearch::searchableKeys(defs);
    QStringList captions{QStringLiteral("(全ての項目)")};
    for (const QString& k : m_keys)
        captions << defs.Item(k)->Caption();

    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);

    // ---- search tab
    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("検索フォルダ"), searchPage));
    m_folderLabel = new QLabel(folder.isEmpty() ? QStringLiteral("全フォルダ") : folder, searchPage);
    folderRow->addWidget(m_folderLabel, 1);
    searchLayout->addLayout(folderRow);
    auto* grid = new QGridLayout;
    // Conditions take the even grid rows 0, 2 and 4; the link that joins a condition to the next
    // one sits between them in rows 1 and 3. The last condition has no link, which is why m_links
    // has one entry fewer.
    for (int i = 0; i < 3; ++i) {
        m_items[size_t(i)] = new QComboBox(searchPage);
        m_items[size_t(i)]->addItems(captions);
        m_texts[size_t(i)] = new QLineEdit(searchPage);
        grid->addWidget(m_items[size_t(i)], i * 2, 0);
        grid->addWidget(m_texts[size_t(i)], i * 2, 1);
        if (i < 2) {
            m_links[size_t(i)] = new QComboBox(searchPage);
            m_links[size_t(i)]->addItems({QStringLiteral("And"), QStringLiteral("Or")});
            grid->addWidget(m_links[size_t(i)], i * 2 + 1, 0);
        }
    }
    searchLayout->addLayout(grid);
    auto* searchButtons = new QHBoxLayout;
    searchButtons->addStretch(1);
    connect(addButton(searchButtons, searchPage, QStringLiteral("次を検索")), &QPushButton::clicked, this,
            &SearchReplaceDialog::findNext);
    connect(addButton(searchButtons, searchPage, QStringLiteral("ｷｬﾝｾﾙ")), &QPushButton::clicked, this,
            &QDialog::reject);
    searchLayout->addLayout(searchButtons);
    m_tabs->addTab(searchPage, QStringLiteral("検索"));

    // ---- replace tab
    auto* replacePage = new QWidget;
    auto* replaceLayout = new QVBoxLayout(replacePage);
    auto* form = new QFormLayout;
    m_find = new QLineEdit(replacePage);
    m_replacement = new QLineEdit(replacePage);
    form->addRow(QStringLiteral("検索する文字列"), m_find);
    form->addRow(QStringLiteral("置換後の文字列"), m_replacement);
    replaceLayout->addLayout(form);
    auto* replaceButtons = new QHBoxLayout;
    replaceButtons->addStretch(1);
    connect(addButton(replaceButtons, replacePage, QStringLiteral("置    換")), &QPushButton::clicked, this,
            &SearchReplaceDialog::replaceOne);
    connect(addButton(replaceButtons, replacePage, QStringLiteral("全て置換")), &QPushButton::clicked, this,
            &SearchReplaceDialog::replaceAll);
    connect(addButton(replaceButtons, replacePage, QStringLiteral("次を検索")), &QPushButton::clicked, this,
            &SearchReplaceDialog::findNextToReplace);
    connect(addButton(replaceButtons, replacePage, QStringLiteral("ｷｬﾝｾﾙ")), &QPushButton::clicked, this,
            &QDialog::reject);
    replaceLayout->addLayout(replaceButtons);
    m_tabs->addTab(replacePage, QStringLiteral("置換"));

    // The replace tab's search text is the first condition's.
    connect(m_texts[0], &QLineEdit::textChanged, m_find, [this](const QString& t) {
        // The comparison stops the echo between the two boxes. Without it the text would come back
        // through setText to the box being typed in and move its cursor to the end.
        if (m_find->text() != t)
            m_find->setText(t);
    });
    connect(m_find, &QLineEdit::textChanged, m_texts[0], [this](const QString& t) {
        if (m_texts[0]->text() != t)
            m_texts[0]->setText(t);
    });
    // Runs last because it needs the filled lists and the connections above: setConditions does
    // not write m_find itself, the kept text gets there through the first condition's textChanged.
    setConditions(SearchConditions::kept());
}

SearchReplaceDialog::~SearchReplaceDialog() = default;

SearchConditions SearchReplaceDialog::conditions() const
{
    SearchConditions c;
    for (int i = 0; i < 3; ++i) {
        const int at = m_items[size_t(i)]->currentIndex();
        // Index 0, and -1 for a list without a choice, give an empty key, meaning all items. Index
        // 2 gives m_keys[1].
        c.conditions[size_t(i)].itemKey = at > 0 && at <= m_keys.size() ? m_keys.at(at - 1) : QString();
        c.conditions[size_t(i)].text = m_texts[size_t(i)]->text();
    }
    for (int i = 0; i < 2; ++i)
        c.links[size_t(i)] = m_links[size_t(i)]->currentIndex() == 1 ? SearchConditions::Link::Or
                                                                     : SearchConditions::Link::And;
    c.replacement = m_replacement->text();
    return c;
}

void SearchReplaceDialog::setConditions(const SearchConditions& c)
{
    for (int i = 0; i < 3; ++i) {
        // Kept item keys are looked up again: the item list may have changed.
        const int at = int(m_keys.indexOf(c.conditions[size_t(i)].itemKey));
        // A key that is no longer in the list has at == -1 and falls back to entry 0, all items. A
        // key found at position 1 selects entry 2.
        m_items[size_t(i)]->setCurrentIndex(c.conditions[size_t(i)].itemKey.isEmpty() || at < 0 ? 0 : at + 1);
        m_texts[size_t(i)]->setText(c.conditions[size_t(i)].text);
    }
    for (int i = 0; i < 2; ++i)
        m_links[size_t(i)]->setCurrentIndex(c.links[size_t(i)] == SearchConditions::Link::Or ? 1 : 0);
    m_replacement->setText(c.replacement);
}

// kept() hands out a reference to shared state, so this assignment is what the next dialog's
// constructor reads.
void SearchReplaceDialog::keep()
{
    SearchConditions::kept() = conditions();
}

// m_search lives as long as the dialog, so repeated calls go on with the same search object. The
// conditions are read afresh from the widgets for each step, and just a Found step fills the hit
// that is shown.
PhotoSearch::Step SearchReplaceDialog::findNext()
{
    keep();
    SearchHit hit;
    const PhotoSearch::Step step = m_search.next(conditions(), m_folder, &hit);
    if (step == PhotoSearch::Step::Found && m_showHit)
        m_showHit(hit.photoKey, hit.itemKey);
    return step;
}

PhotoSearch::Step SearchReplaceDialog::findNextToReplace()
{
    keep();
    // An empty search text is stopped here with a message, before the search object is touched.
    // replaceOne relies on this check, as it has none of its own.
    if (m_find->text().isEmpty()) {
        showMessage(QStringLiteral("検索条件未入力"), PhotoSearch::noReplaceTextMessage());
        return PhotoSearch::Step::NoCondition;
    }
    SearchHit hit;
    // The folder argument is empty, so m_folder does not limit this tab: it searches the whole
    // album even when the search tab is bound to one folder.
    const PhotoSearch::Step step = m_replaceSearch.next(PhotoSearch::replaceConditions(conditions()), QString(), &hit);
    if (step == PhotoSearch::Step::Found && m_showHit)
        m_showHit(hit.photoKey, hit.itemKey);
    return step;
}

// Takes one step of the replace search, which shows the hit, and then asks about that hit, so the
// user sees the place before answering. Returns false when nothing was found or the replacement
// did not take place.
bool SearchReplaceDialog::replaceOne()
{
    if (findNextToReplace() != PhotoSearch::Step::Found)
        return false;
    if (!m_replaceSearch.confirmAndReplaceCurrent(m_find->text(), m_replacement->text()))
        return false;
    // The same hit is shown a second time, now after its text was changed.
    if (m_showHit)
        m_showHit(m_replaceSearch.current().photoKey, m_replaceSearch.current().itemKey);
    return true;
}

// The single hits are not shown during the run; the main window gets just the last one, and
// nothing at all when the count is 0.
PhotoSearch::ReplaceAllResult SearchReplaceDialog::replaceAll()
{
    keep();
    const PhotoSearch::ReplaceAllResult result = m_replaceSearch.confirmAndReplaceAll(m_find->text(),
                                                                                      m_replacement->text());
    if (result.count > 0 && m_showHit)
        m_showHit(result.last.photoKey, result.last.itemKey);
    return result;
}

// QDialog leads accept, reject, Escape and the window's close button through done, so storing the
// conditions here covers each of these ways out.
void SearchReplaceDialog::done(int result)
{
    keep();
    QDialog::done(result);
}

} // namespace zv::ui
