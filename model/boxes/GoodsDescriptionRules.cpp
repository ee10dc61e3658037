#include "model/boxes/GoodsDescriptionRules.h"

#include "core/data/NsiTables.h"
#include "core/text/ResourceText.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/ClassifierAnswer.h"
#include "model/boxes/GoodsBuilder.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/xbase/SxIndex.h"

#include <QSet>

namespace {

constexpr int kClassifierTable = 21;
constexpr int kRulesTable = 28;
constexpr int kRuleCodeLength = 9;
constexpr int resCorrectDescription = 10500;

// The group key of the classifier's current record; without additional codes a 12-character key is a
// code with its additional code, which belongs to the code's group.
QString groupKeyOf(TSouz& table, bool withAdd) {
    // Group records keep their keys after blanks, which the engine's trimmed text leaves on.
    QString key = table.FieldAsTrimString(QStringLiteral("INDEX1")).trimmed();
    if (!withAdd && key.size() == 12)
        key.chop(3);
    return key;
}

// The tag and record of a table that was open when a routine began, given back when it ends (also when
// an error passes); a table that was closed stays as the routine leaves it.
class TablePlace {
  public:
    explicit TablePlace(TSouz* table) : table_(table && table->active() ? table : nullptr) {
        if (table_) {
            record_ = table_->recNo();
            tag_ = table_->indexName();
        }
    }
    ~TablePlace() {
        if (!table_ || !table_->active())
            return;
        table_->setIndexName(tag_);
        if (record_ > 0)
            table_->go(record_);
    }
    TablePlace(const TablePlace&) = delete;
    TablePlace& operator=(const TablePlace&) = delete;

  private:
    TSouz* table_;
    uint32_t record_ = 0;
    QString tag_;
};

void collect(const QString& code, const QString& addCode, bool withAdd, QStringList& list) {
    const TClassifierAnswer answer = LastClassifierAnswer();
    if (answer.Code == code && !answer.Text.isEmpty()) {
        list.append(answer.Text);
        return;
    }
    TablePlace place(NsiBases[kClassifierTable]);
    TSouz* table = OpenNsiTable(kClassifierTable, false);
    if (!table || !table->active())
        return;

    // The program's engine runs with soft seek: a code missing from the classifier stops on the next one.
    sx_SetSoftSeek(true);
    table->setIndexName(QStringLiteral("KOD"));
    table->seek(withAdd ? code + addCode : code);
    table->setIndexName(QStringLiteral("INDEX1"));
    const int shortest = withAdd ? 12 : kRuleCodeLength;
    // Each group's names go to the top, so the list ends up reading from the widest group down.
    // A seek for a parent's key may come back to a group already taken (its key begins with the parent's):
    // the walk ends there instead of going round.
    QSet<QString> taken;
    while (!table->eof()) {
        const QString group = groupKeyOf(*table, withAdd);
        if (taken.contains(group))
            break;
        taken.insert(group);
        int position = 0;
        do {
            list.insert(position++, table->FieldAsTrimString(QStringLiteral("NAME")).trimmed() + u' ');
            table->next();
        } while (!table->eof() && groupKeyOf(*table, withAdd) == group);
        const QString next = QStringLiteral("  ") + group.left(group.size() - 2);
        table->seek(next);
        if (next.trimmed().size() <= shortest)
            break;
    }
}

// Soft seek of the key in the rules; the table is left on the range found.
TSouz* findRule(const QString& code, const QString& addCode, bool withAdd) {
    const QString c = code.trimmed();
    if (c.size() != kRuleCodeLength)
        return nullptr;
    TSouz* table = OpenNsiTable(kRulesTable, false);
    if (!table || !table->active())
        return nullptr;
    const QString a = addCode.trimmed();
    // A soft seek stops on the first range ending at or after the key; the bounds then tell.
    sx_SetSoftSeek(true);
    table->seek(withAdd ? c + a : c);
    if (table->eof())
        return nullptr;
    auto field = [table](const char* name) { return table->FieldAsTrimString(QString::fromLatin1(name)); };
    bool inRange = field("OT") <= c && field("DO") >= c;
    if (withAdd)
        inRange = inRange && field("OT_ADD") <= a && field("DO_ADD") >= a;
    return inRange ? table : nullptr;
}

// The scope of one rule set lasts as long as the builder window.
class ScopeGuard {
  public:
    explicit ScopeGuard(TSouz& table) : table_(table) {}
    ~ScopeGuard() { table_.clearScope(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

  private:
    TSouz& table_;
};

}  // namespace

void CollectClassifierNames(const QString& code, QStringList& list) {
    collect(code, QString(), false, list);
}

void CollectClassifierNamesAdd(const QString& code, const QString& addCode, QStringList& list) {
    collect(code, addCode, true, list);
}

bool InRangeOps31(const QString& code) {
    return findRule(code, QString(), false) != nullptr;
}

bool InRangeOps31Add(const QString& code, const QString& addCode) {
    return findRule(code, addCode, true) != nullptr;
}

QString CorrectDescriptionTitle() {
    return ResourceText(resCorrectDescription);
}

TBuilderOutcome RunDescriptionBuilder(TMemValue& goodDesc, const QString& code, const QString& addCode,
                                      bool withAdd, QStringList* list, bool quiet) {
    if (code.trimmed().size() != kRuleCodeLength)
        return TBuilderOutcome::Refused;
    TSouz* rules = findRule(code, addCode, withAdd);
    if (!rules) {
        if (!quiet)
            MessageDlgText(QString(), QStringLiteral("Нет специальных требований для описания товара"),
                           mtInformation, ButtonMask(bkOk));
        return TBuilderOutcome::OutOfRange;
    }

    const QStringList lines = list ? *list : goodDesc.Lines();
    std::vector<TFieldPanel> panels;
    bool accepted = false;
    {
        const QString ruleSet = rules->FieldAsString(QStringLiteral("DO"));
        ScopeGuard scope(*rules);
        rules->SetScopeRange(ruleSet, ruleSet);
        for (rules->first(); !rules->eof(); rules->next())
            panels.push_back({rules->FieldAsTrimString(QStringLiteral("CONTENTS")),
                              rules->FieldAsTrimString(QStringLiteral("SAMPLE")),
                              rules->FieldAsTrimString(QStringLiteral("CHOICE"))});
        QStringList composed;
        TGoodsDescriptionBuilder* builder = GoodsDescriptionBuilder();
        accepted = builder && builder->ComposeDescription(lines, panels, composed);
        if (accepted) {
            if (list) {
                *list = composed;
            } else {
                goodDesc.Lines() = composed;
                goodDesc.BindControls(goodDesc.GetForm());
            }
            vcl::processMessages();
        }
    }
    return accepted ? TBuilderOutcome::Accepted : TBuilderOutcome::Cancelled;
}
