/*
 * Shows the state of a StandardSelection in four lists and passes the user's row choices back to
 * it. The selection is the one source of truth: a pick in one of the upper three lists goes to it,
 * then refresh() rebuilds all four lists from it. m_filling marks that rebuild, so the signals it
 * raises are not taken for picks. The selection and the chooser are held by reference and must
 * outlive the window.
 */
#include "ui/StandardSelectionDialog.h"

#include "app/StandardSelection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv::ui {

namespace {

QListWidget* makeList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void fillList(QListWidget* list, const QStringList& items, int current)
{
    list->clear();
    list->addItems(items);
    // A current of -1, or one past the end, leaves the refilled list without a chosen row.
    if (current >= 0 && current < list->count())
        list->setCurrentRow(current);
}

} // namespace

StandardSelectionDialog::StandardSelectionDialog(StandardSelection& selection, AlbumLocationChooser& chooser,
                                                 QWidget* parent)
    : QDialog(parent), m_selection(selection), m_chooser(chooser)
{
    setObjectName(QStringLiteral("frmModeSelect"));
    setWindowTitle(StandardSelection::caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("作成する電子納品データに適用する要領・基準を選択します。"), this);
    text->setObjectName(QStringLiteral("lblGuide"));
    root->addWidget(text);

    auto* lists = new QGridLayout;
    m_categories = makeList(this, QStringLiteral("lstCategory"));
    m_sections = makeList(this, QStringLiteral("lstSection"));
    m_subSections = makeList(this, QStringLiteral("lstSubSection"));
    m_standards = makeList(this, QStringLiteral("lstStandard"));
    lists->addWidget(m_categories, 0, 0);
    lists->addWidget(m_sections, 0, 1);
    lists->addWidget(m_subSections, 0, 2);
    // Second row, across all three columns; the row stretch gives this list the spare height.
    lists->addWidget(m_standards, 1, 0, 1, 3);
    lists->setRowStretch(1, 1);
    root->addLayout(lists, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_set = new QPushButton(QStringLiteral("設　定"), this);
    m_set->setObjectName(QStringLiteral("cmdSet"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_set);
    buttons->addWidget(close);
    root->addLayout(buttons);

    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_selection.selectCategory(row);
            refresh();
        }
    });
    connect(m_sections, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_selection.selectSection(row);
            refresh();
        }
    });
    connect(m_subSections, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_selection.selectSubSection(row);
            refresh();
        }
    });
    // The lists are left standing here, as only the button depends on the chosen standard. A
    // rebuild would delete the item between the two clicks of a double click.
    connect(m_standards, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_selection.selectStandard(row);
            m_set->setEnabled(m_selection.canSet());
        }
    });
    connect(m_standards, &QListWidget::itemDoubleClicked, this, [this] { clickSet(); });
    connect(m_set, &QPushButton::clicked, this, [this] { clickSet(); });
    connect(close, &QPushButton::clicked, this, [this] { clickClose(); });
    resize(640, 480);
}

bool StandardSelectionDialog::fill()
{
    if (!m_selection.open())
        return false;
    refresh();
    return true;
}

void StandardSelectionDialog::refresh()
{
    // clear() and setCurrentRow() in fillList() emit currentRowChanged. Without the flag the
    // handlers would write those passing rows into the selection and enter refresh() again.
    m_filling = true;
    fillList(m_categories, m_selection.categories(), m_selection.currentCategory());
    fillList(m_sections, m_selection.sections(), m_selection.currentSection());
    fillList(m_subSections, m_selection.subSections(), m_selection.currentSubSection());
    QStringList names;
    for (const StandardSelection::Standard& s : m_selection.standards())
        names << s.displayText;
    fillList(m_standards, names, m_selection.currentStandard());
    m_subSections->setEnabled(!m_selection.subSections().isEmpty());
    m_set->setEnabled(m_selection.canSet());
    m_filling = false;
}

bool StandardSelectionDialog::clickSet()
{
    // canSet() is asked again because a double click gets here without passing the button. When
    // set() fails the window stays open for another choice.
    if (!m_selection.canSet() || !m_selection.set(m_chooser))
        return false;
    accept();
    return true;
}

void StandardSelectionDialog::clickClose()
{
    m_selection.close();
    reject();
}

bool StandardSelectionDialog::run(StandardSelection& selection, AlbumLocationChooser& chooser, QWidget* parent)
{
    StandardSelectionDialog window(selection, chooser, parent);
    // Without a catalogue the window is never shown.
    if (!window.fill())
        return false;
    window.exec();
    // The answer comes from the selection, not from the result code of exec().
    return selection.choiceMade();
}

} // namespace zv::ui
