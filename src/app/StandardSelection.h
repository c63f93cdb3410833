#pragma once

#include "xml/XmlDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

class AlbumLocationChooser;

// The window "新規作成　適用要領・基準選択" as a model: the standards
// catalogue "ModeList.xml" broken into category, section, sub-section and
// standards lists, and what "設　定" and "閉じる" do.
class StandardSelection {
public:
    struct Standard {
        QString definitionFile; // EnvFile of the item (or the text under "その他")
        QString name;           // "Name" of the definition file
        QString displayText;    // name, or "(" + file + ") " + name in the diagnostic mode
    };

    static QString caption() { return QStringLiteral("新規作成　適用要領・基準選択"); }
    static QString otherCategory() { return QStringLiteral("その他"); }

    // Loads the catalogue (silently); false when it does not load. The
    // window is not opened then.
    bool load(const QString& catalogueFile);
    bool isLoaded() const { return !m_doc.isNull(); }

    // Lists entries as "(" + file + ") " + name.
    void setDiagnosticMode(bool on) { m_diagnostic = on; }

    // Fills the category list and selects the first category. Without a
    // catalogue shows "環境ファイルがロードされていません。処理を継続できないため、
    // システムを終了します。" and returns false (the program then ends).
    bool open();

    const QStringList& categories() const { return m_categories; }
    const QStringList& sections() const { return m_sections; }
    const QStringList& subSections() const { return m_subSections; }
    const QList<Standard>& standards() const { return m_standards; }
    int currentCategory() const { return m_category; }
    int currentSection() const { return m_section; }
    int currentSubSection() const { return m_subSection; }
    int currentStandard() const { return m_standard; }
    // "設　定" is enabled while a standard is selected.
    bool canSet() const { return m_standard >= 0; }

    void selectCategory(int index);
    void selectSection(int index);
    void selectSubSection(int index);
    void selectStandard(int index);

    // "設　定" (also a double click on a standard): sets the chosen standard,
    // checks that it has a template and an environment file, asks for the
    // album's location. True when the window closes with the choice made.
    bool set(AlbumLocationChooser& chooser);
    // "閉じる".
    void close() { m_choiceMade = false; }
    bool choiceMade() const { return m_choiceMade; }

private:
    xmlNodePtr categoryNode(int index) const;
    xmlNodePtr sectionNode(int index) const;
    void fillStandards(xmlNodePtr parent, bool otherCategory);
    Standard makeStandard(const QString& file) const;

    XmlDocument m_doc;
    bool m_diagnostic = false;
    bool m_choiceMade = false;
    QStringList m_categories;
    QList<xmlNodePtr> m_categoryNodes;
    QStringList m_sections;
    QList<xmlNodePtr> m_sectionNodes;
    QStringList m_subSections;
    QList<xmlNodePtr> m_subSectionNodes;
    QList<Standard> m_standards;
    int m_category = -1;
    int m_section = -1;
    int m_subSection = -1;
    int m_standard = -1;
};

} // namespace zv
