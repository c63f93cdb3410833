#pragma once

#include "delivery/CheckContext.h"
#include "delivery/IndexData.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zv {

struct IndexItemSetting;
struct WorksExplanation;

// The check of the album's index data: every index item against its
// definition in `ListSetting` of the works explanation file (required flag,
// length, character class, prohibited characters, files) and the rules of
// the standard's rule file ("Def", element `CheckRule/INDEX`).
class IndexCheck {
public:
    IndexCheck(CheckContext& ctx, const WorksExplanation& works);

    // Reads the rule file of the folder "Def". A missing or unreadable file
    // is reported once; the items are then checked without rules.
    void loadRules(const QString& ruleFileName);
    // Rules from an element holding them (tests).
    void setRules(const xmlNode* ruleSet);
    const QString& displayName() const { return m_displayName; }

    // Checks every item. `step` is called before each item with the status
    // text and returns false to stop (cancel). Returns false when stopped.
    bool run(const std::function<bool(const QString&)>& step);
    // Items whose value automatic replacement changed.
    bool replaced() const { return m_replaced; }

private:
    using Rule = CheckRuleSet::Rule;

    void basicCheck(const indexdata::Item& item, const IndexItemSetting* setting);
    void applyRule(const Rule& rule, const indexdata::Item& item, const IndexItemSetting* setting);
    void put(const indexdata::Item& item, const QString& message);
    QString sibling(const indexdata::Item& item, const QString& name) const;
    QString exceptionOfFixLength(const QString& itemName) const;
    bool inCodeList(const Rule& rule, const IndexItemSetting* setting, const QString& value, QString* listName);
    void verify(const Rule& rule, const indexdata::Item& item);

    CheckContext& m_ctx;
    const WorksExplanation& m_works;
    QString m_displayName;
    CheckRuleSet m_rules;
    QString m_corinsVersion;
    QHash<QString, QStringList> m_codeLists; // file -> codes
    bool m_replaced = false;
    xmlNodePtr m_root = nullptr;
};

// The date rule of the index data: CCYYMMDD or CCYY-MM-DD. Empty when the
// text is a date; else the message of the failure.
QString indexDateMessage(const QString& text);

} // namespace zv
