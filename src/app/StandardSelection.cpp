/*
 * Walks the user from a catalogue tree down to one standard and then puts that choice into the
 * application state. Each select call clears the levels below it, refills the next list and
 * selects its first entry, so open alone already leads to a standard if one can be listed. The
 * lists hold node pointers into the loaded document, so open has to run after each load before
 * anything is selected. The final step resolves definition, template and environment file in that
 * order, since each is looked up from the one before.
 */
#include "app/StandardSelection.h"

#include "app/AppState.h"
#include "app/NewAlbumLocation.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "xml/XmlHelpers.h"

#include <QFileInfo>

namespace zv {
namespace {

bool isOffered(xmlNodePtr item) { return GetAttribute(item, QStringLiteral("QX")) == QLatin1String("1"); }

// Direct children except sub-sections, which are containers and would otherwise be taken for
// standards.
QList<xmlNodePtr> itemsOf(xmlNodePtr parent)
{
    QList<xmlNodePtr> out;
    for (xmlNodePtr c : childElements(parent)) {
        if (nodeName(c) != QLatin1String("SSection"))
            out << c;
    }
    return out;
}

// Looks at the section's own items and one level down in its sub-sections, so a section is kept
// when a single item anywhere in it is offered.
bool sectionOffers(xmlNodePtr section)
{
    for (xmlNodePtr c : childElements(section)) {
        if (nodeName(c) == QLatin1String("SSection")) {
            for (xmlNodePtr i : childElements(c)) {
                if (isOffered(i))
                    return true;
            }
        } else if (isOffered(c)) {
            return true;
        }
    }
    return false;
}

// This category marks its items differently: "Visible" instead of "QX", and the file name is the
// element's text instead of an attribute. fillStandards makes the same distinction through its
// flag.
bool otherOffers(xmlNodePtr category)
{
    for (xmlNodePtr c : childElements(category)) {
        if (GetAttribute(c, QStringLiteral("Visible")) == QLatin1String("1") && !nodeText(c).trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool StandardSelection::load(const QString& catalogueFile)
{
    m_doc = loadXmlQuietly(catalogueFile);
    // A document without a root is dropped, so isLoaded also guarantees a root element to walk
    // from.
    if (m_doc && !m_doc.root())
        m_doc = XmlDocument();
    return isLoaded();
}

bool StandardSelection::open()
{
    m_choiceMade = false;
    if (!isLoaded()) {
        showMessage(QString(),
                    QStringLiteral("環境ファイルがロードされていません。") +
                        QStringLiteral("処理を継続できないため、システムを終了します。"),
                    MessageIcon::Error);
        return false;
    }
    m_categories.clear();
    m_categoryNodes.clear();
    for (xmlNodePtr cat : childElements(m_doc.root(), QStringLiteral("Category"))) {
        const QString name = GetAttribute(cat, QStringLiteral("Name"));
        bool offered = false;
        if (name == otherCategory()) {
            offered = otherOffers(cat);
        } else {
            for (xmlNodePtr sec : childElements(cat, QStringLiteral("Section")))
                offered = offered || sectionOffers(sec);
        }
        if (offered) {
            // Names and nodes are appended together; an index from the name list is used directly
            // on the node list, so the two must stay the same length and order.
            m_categories << name;
            m_categoryNodes << cat;
        }
    }
    // Fills the remaining levels in one go. With nothing offered, -1 clears them all.
    selectCategory(m_categories.isEmpty() ? -1 : 0);
    return true;
}

xmlNodePtr StandardSelection::categoryNode(int index) const
{
    return index >= 0 && index < m_categoryNodes.size() ? m_categoryNodes[index] : nullptr;
}

xmlNodePtr StandardSelection::sectionNode(int index) const
{
    return index >= 0 && index < m_sectionNodes.size() ? m_sectionNodes[index] : nullptr;
}

void StandardSelection::selectCategory(int index)
{
    // Everything below the category is emptied before the index is checked, so an invalid index
    // leaves no list or selection of the previous category behind.
    m_sections.clear();
    m_sectionNodes.clear();
    m_subSections.clear();
    m_subSectionNodes.clear();
    m_standards.clear();
    m_section = m_subSection = m_standard = -1;
    m_category = categoryNode(index) ? index : -1;
    if (m_category < 0)
        return;
    xmlNodePtr cat = m_categoryNodes[m_category];
    // This category has no section level: its items go straight to the standards list and
    // m_section stays -1, which set relies on for the section text.
    if (m_categories[m_category] == otherCategory()) {
        fillStandards(cat, true);
        return;
    }
    for (xmlNodePtr sec : childElements(cat, QStringLiteral("Section"))) {
        if (sectionOffers(sec)) {
            m_sections << GetAttribute(sec, QStringLiteral("Name"));
            m_sectionNodes << sec;
        }
    }
    if (!m_sections.isEmpty())
        selectSection(0);
}

void StandardSelection::selectSection(int index)
{
    m_subSections.clear();
    m_subSectionNodes.clear();
    m_standards.clear();
    m_subSection = m_standard = -1;
    m_section = sectionNode(index) ? index : -1;
    if (m_section < 0)
        return;
    xmlNodePtr sec = m_sectionNodes[m_section];
    const QList<xmlNodePtr> subs = childElements(sec, QStringLiteral("SSection"));
    // A section with sub-sections shows its standards through them only; items placed directly
    // beside the sub-sections are not listed.
    if (!subs.isEmpty()) {
        for (xmlNodePtr s : subs) {
            m_subSections << GetAttribute(s, QStringLiteral("Name"));
            m_subSectionNodes << s;
        }
        selectSubSection(0);
        return;
    }
    fillStandards(sec, false);
}

void StandardSelection::selectSubSection(int index)
{
    m_standards.clear();
    m_standard = -1;
    m_subSection = index >= 0 && index < m_subSectionNodes.size() ? index : -1;
    if (m_subSection >= 0)
        fillStandards(m_subSectionNodes[m_subSection], false);
}

void StandardSelection::selectStandard(int index)
{
    m_standard = index >= 0 && index < m_standards.size() ? index : -1;
}

StandardSelection::Standard StandardSelection::makeStandard(const QString& file) const
{
    Standard s;
    s.definitionFile = file;
    // The name stays empty when the definition cannot be read, and fillStandards uses that to drop
    // the entry.
    if (const auto def = StandardDefinition::read(appState().programDir, file))
        s.name = def->name;
    s.displayText = m_diagnostic ? QStringLiteral("(") + file + QStringLiteral(") ") + s.name : s.name;
    return s;
}

void StandardSelection::fillStandards(xmlNodePtr parent, bool other)
{
    m_standards.clear();
    for (xmlNodePtr item : itemsOf(parent)) {
        QString file;
        if (other) {
            if (GetAttribute(item, QStringLiteral("Visible")) != QLatin1String("1"))
                continue;
            file = nodeText(item).trimmed();
        } else {
            if (!isOffered(item))
                continue;
            file = GetAttribute(item, QStringLiteral("EnvFile"));
        }
        if (file.isEmpty())
            continue;
        const Standard s = makeStandard(file);
        // Entries without a name are left out, so an index into m_standards does not correspond to
        // an item's position in the catalogue.
        if (!s.name.isEmpty())
            m_standards << s;
    }
    m_standard = m_standards.isEmpty() ? -1 : 0;
}

bool StandardSelection::set(AlbumLocationChooser& chooser)
{
    if (!canSet())
        return false;
    AppState& s = appState();
    const Standard& chosen = m_standards[m_standard];
    // Without a section the category name takes its place. Section "A" and standard "B" give "A",
    // three blanks, "B".
    const QString section = m_section >= 0 ? m_sections[m_section] : m_categories.value(m_category);

    // Cleared first so that nothing of an earlier choice remains if the definition cannot be read
    // this time. In that case photoFile is empty, the template lookup returns empty and the first
    // warning below ends the call.
    s.standard.clear();
    s.standard.sectionText = section + QStringLiteral("   ") + chosen.name;
    s.standard.definitionFile = chosen.definitionFile;
    if (const auto def = StandardDefinition::read(s.programDir, chosen.definitionFile))
        s.standard.setDefinition(*def);
    s.standard.templateName = templateForPhotoFile(s.programDir, s.standard.photoFile);
    s.standard.environmentFile =
        s.standard.templateName.isEmpty() ? QString() : s.environmentFileFor(s.standard.templateName);

    // A standard without its template or environment file cannot make an
    // album: say so before the user picks a location.
    if (s.standard.templateName.isEmpty()) {
        showMessage(QStringLiteral("確認"),
                    QStringLiteral("選択された要領・基準のテンプレートが登録されていません。"),
                    MessageIcon::Warning);
        return false;
    }
    if (s.standard.environmentFile.isEmpty() ||
        !files::exists(s.programFile(QStringLiteral("Env/") + s.standard.environmentFile))) {
        showMessage(QStringLiteral("確認"),
                    QStringLiteral("選択された要領・基準の環境設定ファイルが見つかりません。"),
                    MessageIcon::Warning);
        return false;
    }

    // The album-wide fields are set only after both checks have passed, and before the location
    // prompt. Cancelling the prompt therefore leaves them set, but m_choiceMade stays false.
    s.environmentFile = s.standard.environmentFile;
    s.standardName = s.standard.templateName;
    QString marker;
    if (s.environmentFile.compare(QLatin1String("ZorvaneI.env"), Qt::CaseInsensitive) == 0) {
        s.albumKind = AlbumKind::General;
    } else if (s.environmentFile.compare(QLatin1String("ZorvaneC.env"), Qt::CaseInsensitive) == 0) {
        // Same kind as the branch above, but the mode comes from the command line and the marker
        // is handed on to the location prompt.
        s.albumKind = AlbumKind::General;
        s.modeCode = s.commandLineMode;
        marker = QStringLiteral("TorimaFromAbout");
    }
    if (!NewAlbumLocation::prompt(chooser, marker))
        return false;
    s.labelPrintMenuVisible = true;
    m_choiceMade = true;
    return true;
}

} // namespace zv
