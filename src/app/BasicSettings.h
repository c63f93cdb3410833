#pragma once

#include <QString>

namespace zv {

// The window "環境設定" as a model: the number of kept backup generations
// (setting 11) and where a double click on a check result jumps (setting 12).
class BasicSettings {
public:
    static QString caption() { return QStringLiteral("環境設定"); }
    static constexpr int kMinGenerations = 1;
    static constexpr int kMaxGenerations = 30;

    // Opening: the field shows setting 11; the table form is selected when
    // setting 12 is not zero.
    void open();

    const QString& generationsText() const { return m_generations; }
    void setGenerationsText(const QString& text) { m_generations = text; }
    bool tableForm() const { return m_tableForm; }
    void setTableForm(bool table) { m_tableForm = table; }

    // Leaving the field: above 30 -> "最大値30を超えています。自動的に30にします。"
    // and 30; 0 or less -> "最小値1を下回っています。自動的に1にします。" and 1
    // (warnings titled "確認"). A text that is not a whole number is taken as
    // its leading number, or 1 when there is none. Returns false when the
    // field was changed.
    bool leaveGenerations();

    // "設定": applies the same bounds as leaving the field, then stores
    // settings 11 and 12 and reports "設定しました" (or the settings store
    // error). The window stays open.
    bool apply();

private:
    QString m_generations;
    bool m_tableForm = false;
};

} // namespace zv
