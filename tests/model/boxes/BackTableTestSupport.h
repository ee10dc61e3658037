// Ground of the back-sheet table tests: a document of the tests with goods items that hold the back-sheet
// tables of a goods item, and the back-sheet archive table in a private work folder ordered by OBTYPE.
#pragma once

#include "RefBoxTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/settings/Settings.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/BackTransport.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace backtest {

// A goods item with the back-sheet tables of boxes 31, 40 and 44, listed by the item.
class TestItem : public TArcAddition, public TBackSheetOwner {
  public:
    explicit TestItem(TArcDocument* doc) : TArcAddition(doc, QStringLiteral("TestItem")) {
        SetNumberValue(new TValue(QStringLiteral("GoodNumber"), this, {QStringLiteral("FV32")}));
        info = new TBackTable(QStringLiteral("tzBackDInfo"), QStringLiteral("Дополнительная информация"), 3,
                              this, {QStringLiteral("FV31INFO")}, QStringLiteral("31"), QStringLiteral("3"));
        gr40 = new TBack40Table(QStringLiteral("tzGR40Table"),
                                QStringLiteral("Гр.40 - Общая декларация / предшествующий документ"), 3, this,
                                {QStringLiteral("FV40TABLE")}, QStringLiteral("40"), QStringLiteral("*"));
        cars =
            new TBack31Car(QStringLiteral("tzCarBackSide"), QStringLiteral("Гр.31 - Данные об автомобилях"),
                           3, this, {QStringLiteral("FV31CARS")}, QStringLiteral("31"), QStringLiteral("*"));
        for (const char* field : {"FV33", "FV41A", "FV31K", "FV31NK", "FV31M", "FV31_PWR", "FV42"})
            new TValue(QString::fromLatin1(field), this, {QString::fromLatin1(field)});
        description = new TMemValue(QStringLiteral("GoodDesc"), this, {QStringLiteral("FV31DESC")});
        gr44 = new TBack44Table(
            QStringLiteral("tzGR44BackSide"),
            QStringLiteral("Гр.44 - Дополнительная информация / представляемые документы"), 3, this,
            {QStringLiteral("FV44TABLE")}, QStringLiteral("44"), QStringLiteral("*"));
    }
    TValue* value(const char* field) {
        return dynamic_cast<TValue*>(FindValue(QString::fromLatin1(field), 5));
    }
    TBackTable* info;
    TBack31Car* cars;
    TMemValue* description;
    TBack40Table* gr40;
    TBack44Table* gr44;
};

class TestDoc : public TArcDocument, public TBackSheetOwner {
  public:
    explicit TestDoc(uint8_t kind = 0) : TArcDocument(kind, QStringLiteral("TestDoc")) {
        gr29 = new TBackTable(QStringLiteral("tzGR29Back"), QStringLiteral("Гр.29 - Таможня на границе"), 3,
                              this, {QStringLiteral("FV29TABLE")}, QStringLiteral("29"), QStringLiteral("*"));
        usl = new TBackTable(QStringLiteral("tzUslBack"),
                             QStringLiteral("DBRUSL - Сведения об условиях таможенного режима"), 3, this,
                             {QStringLiteral("FVUSL")}, QStringLiteral("50"), QStringLiteral("1"));
    }
    TArcAddition* CreateItem() override { return new TestItem(this); }
    bool IsImport() override { return import; }
    bool IsExport() override { return !import; }
    bool IsTransit() override { return false; }
    int ModeCode() override { return mode; }
    void bindForm(QObject* form) { boundForm_ = form; }
    TestItem* item(int n) const { return static_cast<TestItem*>(Item(n)); }
    // Goods items up to n, the archive number set.
    void prepare(int items, const QString& archNumber = QStringLiteral("000042")) {
        KeyValue()->SetText(archNumber);
        while (ItemCount() < items)
            InsertItem(0, ItemCount() + 1);
    }
    TBackTable* gr29;
    TBackTable* usl;
    int mode = 0;
    bool import = true;
};

// Rows of a table given as pair lists: one QStringList of "NAME=VALUE" per row.
inline void fillRows(TBackTable& table, const std::vector<QStringList>& rows) {
    table.ClearRows();
    for (const QStringList& pairs : rows) {
        auto* row = static_cast<TBackDataItem*>(table.CreateRow());
        row->SetPairs(pairs);
        table.PutRow(table.RowCount() + 1, row);
    }
}

inline QStringList pairsOf(TBackTable& table) {
    QStringList all;
    for (int i = 1; i <= table.RowCount(); ++i)
        all << table.DataItem(i)->Pairs().join(u'&');
    return all;
}

// The private folder serves as reference, work and common-files folder, as for the reference boxes.
class BackSheetTest : public refboxtest::RefBoxTest {
  protected:
    // The back-sheet table of the tests, open shared and ordered by OBTYPE over the kind's key field.
    int16_t openBackSheet(const char* keyField = "FKOD_ARC") {
        const std::string path = dir.file("ARCH_OB.DBF");
        treetest::makeFixtureTable("archob.txt", path, "boxes/w63");
        return treetest::openTable(path, "OBTYPE", std::string(keyField) + "+STRZERO(N_TOV,3)+PR_GR+D_GR");
    }
    // The texts of a field over the records in record order.
    static QStringList column(int16_t area, const char* field) {
        QStringList texts;
        sx_Select(area);
        const int order = sx_SetOrder(0);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            if (std::string(sx_FieldType(field)) == "M") {
                char* memo = sx_GetMemo(field, 0);
                texts << (memo ? FromEngineText(memo) : QString());
                if (memo)
                    sx_MemDealloc(memo);
            } else {
                texts << FromEngineText(sx_GetTrimString(field)).trimmed();
            }
        }
        sx_SetOrder(order);
        return texts;
    }

    // tests/fixtures/boxes/w63/<name>.txt as <name>.DBF with the tags KOD and NAME.
    void makeCodeNameReference(const std::string& name) {
        const std::string path = dir.file(name + ".DBF");
        treetest::makeFixtureTable((name + ".txt").c_str(), path, "boxes/w63");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEREF", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_IndexTag({}, "NAME", "NAME", 0, false, {});
        sx_Close();
        sx_Select(before);
    }
};

}  // namespace backtest
