// The client Stalvek's goods import as the running program offers it in the cargo declaration window:
// "Сталвек" → "Импорт из SP..." fills the goods from the client's SP base of goods items, "Импорт из PROM"
// adds the additional data and box 44 documents of its goods base to them, each base chosen in the open
// dialog, which starts in the folder kept for its kind.
#include "core/base/LongProcess.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackTable.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/tree/MemoValue.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/declaration/FormDclView.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The open dialog answered with the file, once it is seen to start in the folder.
std::function<void(QDialog&)> chooseFile(const QString& file, QString* startedIn) {
    // The file name is captured by value because the lambda runs long after chooseFile has
    // returned. startedIn is only a pointer, so the caller's string must live until the dialog has
    // been answered.
    return [file, startedIn](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        if (!dialog) {
            // A different dialog is recorded as a failure and still rejected. Left open, a modal
            // dialog would keep the program from going on.
            ADD_FAILURE() << "no open dialog but " << d.windowTitle().toStdString();
            d.reject();
            return;
        }
        *startedIn = QDir(dialog->directory()).canonicalPath();
        // The folder is read before this call, since selecting a file by its full path moves the
        // dialog to that file's folder.
        dialog->selectFile(file);
        d.accept();
    };
}

QString rowsText(TBackTable& table) {
    QStringList rows;
    // Rows are numbered from 1. Fields are joined by commas and rows by a bar, so one string
    // comparison checks contents, order and row count; an empty table gives an empty string.
    for (int n = 1; n <= table.RowCount(); ++n)
        rows << table.DataItem(n)->Pairs().join(u',');
    return rows.join(u" | "_s);
}

// The document's back table with the order a goods item reads its rows by, and a stored additional-data
// row for each of the goods.
void storeAdditionalRows(const testsupport::ProgramFolders& folders,
                         std::initializer_list<int> goodsNumbers) {
    const int area = sx_WorkArea({});
    // The table is opened exclusively, as a tag is added to it and no one else should be using it
    // meanwhile. This has to happen before the program is run.
    sx_Use(folders.work(u"USERBACK.DBF"_s).toStdString(), "BACKROWS", xbase::kOpenExclusive,
           xbase::kDriverCdx);
    // FKOD_ARC is not filled below, so goods 2 gets a key of blanks followed by 002313.
    sx_IndexTag({}, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
    for (int goods : goodsNumbers) {
        sx_AppendBlank();
        sx_Replace("N_TOV", xbase::kReplaceInteger, int32_t(goods));
        sx_Replace("PR_GR", xbase::kReplaceText, std::string_view("31"));
        sx_Replace("D_GR", xbase::kReplaceText, std::string_view("3"));
        sx_Replace("FIELD_NAME", xbase::kReplaceText, std::string_view("---"));
    }
    sx_Commit();
    sx_Close();
    sx_Select(area);
}

// The goods numbers of the rows the back table keeps.
QStringList storedRows(const testsupport::ProgramFolders& folders) {
    const int area = sx_WorkArea({});
    QStringList stored;
    sx_Use(folders.work(u"USERBACK.DBF"_s).toStdString(), "BACKROWS", xbase::kOpenShared, xbase::kDriverCdx);
    // Deleting an xbase record only marks it, and it can still be met while skipping through the
    // file. Marked rows are passed over so that a row the program has deleted does not count as
    // kept.
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        if (!sx_Deleted())
            stored << QString::fromStdString(sx_GetString("N_TOV")).trimmed();
    sx_Close();
    sx_Select(area);
    return stored;
}

TEST(ClientGoodsProgram, TheDeclarationsStalvekItemsImportTheSpBaseThenTheGoods) {
    testsupport::ProgramFolders folders;
    // The flag file is created empty before the start, so its presence is all the program can go
    // by.
    QFile flag(folders.program(u"STALVEK.TXT"_s));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    // The folder has to exist before the two tables are written into it.
    QDir().mkpath(folders.work(u"CLIENT"_s));
    const QString sp = folders.work(u"CLIENT/SP0101.DBF"_s);
    const QString prom = folders.work(u"CLIENT/PROM0101.DBF"_s);
    // Stored as the client's system writes them, without OEM text.
    testsupport::makeDbfTable(sp.toStdString(),
                              {{"G32", 'N', 4},
                               {"G33", 'C', 10},
                               {"G31_1", 'C', 40},
                               {"G35", 'N', 10, 3},
                               {"G37", 'C', 6},
                               {"G36", 'C', 5}},
                              {{"2", "8703231940", "Автомобиль легковой", "1500.5", "400000", "ОООО"},
                               {"1000", "1111111111", "лишний", "1", "", ""},
                               {"1", "8708999009", "Запчасти", "12", "400000", "ОООО"}},
                              false);
    // Records 1 and 2 give goods 2 two VINs but the same document. Records 3 and 4 have the number
    // 0, record 5 has another code than goods 1 got from the SP base, and record 6 names goods 3,
    // which the SP base lacks.
    testsupport::makeDbfTable(
        prom.toStdString(),
        {{"G32", 'N', 4},
         {"KODTNVED", 'C', 10},
         {"VIN", 'C', 17},
         {"G071", 'C', 8},
         {"DMODIFY", 'D', 8},
         {"G4401", 'C', 5},
         {"G4402", 'C', 3},
         {"G441", 'C', 20},
         {"G442", 'C', 8},
         {"G443", 'C', 10},
         {"G444", 'C', 10}},
        {{"2", "8703231940", "VIN0001", "10005000", "20240101", "02011", "0", "CMR-1", "", "01.02.2024", ""},
         {"2", "8703231940", "VIN0002", "10005000", "20240101", "02011", "0", "CMR-1", "", "01.02.2024", ""},
         {"0", "", "BAD1", "", "", "", "", "", "", "", ""},
         {"0", "", "BAD2", "", "", "", "", "", "", "", ""},
         {"1", "1234567890", "VIN0003", "", "", "", "", "", "", "", ""},
         {"3", "8703231940", "VIN0004", "", "", "", "", "", "", "", ""}},
        false);
    // Goods 2 will exist after the SP import, while 4 and 5 never do, so these rows show which
    // stored rows survive.
    storeAdditionalRows(folders, {2, 4, 5});
    form_script::FormScript user;
    user.letRun();
    QString spStart, promStart, spAgain;
    // A Cancel leaves the goods as they were.
    user.act([](QDialog& d) { d.reject(); });
    // Each base takes three answers: the open dialog and two messages. The queue must keep the
    // order of the triggers in the run below.
    user.act(chooseFile(sp, &spStart)).press(u"OK"_s).press(u"OK"_s);
    user.act(chooseFile(prom, &promStart)).press(u"OK"_s).press(u"OK"_s);
    // This answers the last opening of the SP dialog, which is there only to show the starting
    // folder and is then cancelled.
    user.act([&](QDialog& d) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&d))
            spAgain = QDir(dialog->directory()).canonicalPath();
        d.reject();
    });
    user.press(u"Да"_s);
    QString progress;
    int itemsAfterCancel = 0, itemsAfterSpec = 0, total = 0;
    QString codes, description, gross, procedure, prefer, info1, info2, info3, docs2, procedure3;
    folders.run([&](TMainFormTalvir& main) {
        auto* form = dynamic_cast<TFormDclView*>(testsupport::OpenCargoDeclaration(main));
        ASSERT_NE(form, nullptr);
        TDclMainInternal& dcl = *form->Declaration();
        // Goods are numbered from 1. The cast gives null for a number with no item, which the
        // ASSERT checks below rely on.
        auto item = [&dcl](int n) { return dynamic_cast<TAdditionList*>(dcl.Item(n)); };
        QAction* spItem = form->findChild<QAction*>(u"mnuStalvek1"_s);
        QAction* promItem = form->findChild<QAction*>(u"mnuStalvek2"_s);
        ASSERT_TRUE(spItem && promItem);
        // The first trigger meets the queued Cancel. trigger() returns after the dialog is done,
        // so the count taken next shows whether cancelling changed the goods.
        spItem->trigger();
        itemsAfterCancel = dcl.ItemCount();
        spItem->trigger();
        itemsAfterSpec = dcl.ItemCount();
        // The caption and the maximum are still readable after the import has ended, and must be
        // taken before another import sets them anew.
        progress = LongProcess().Caption() + u' ' + QString::number(LongProcess().GetMaxValue());
        total = dcl.tzGR05->GetAsInteger();
        // Goods 2 is there only if the SP import added it, and the lines below dereference it.
        ASSERT_NE(item(2), nullptr);
        codes = item(1)->Good()->Code()->GetText().trimmed() + u' ' +
                item(2)->Good()->Code()->GetText().trimmed();
        description = item(2)->Description()->GoodDesc()->GetText().trimmed();
        gross = item(2)->Gross()->GetText().trimmed();
        // Box 37 is kept in parts: 400000 from the base gives 40 in the first and 00 in the
        // second, joined here to 4000.
        procedure =
            item(2)->Procs37()->SubSection(1)->GetText() + item(2)->Procs37()->SubSection(2)->GetText();
        prefer = item(2)->Prefer()->Procs->GetText();
        promItem->trigger();
        // Goods 3 can come only from the last record of the PROM base, as the SP base has no such
        // number.
        ASSERT_NE(item(3), nullptr);
        info1 = rowsText(*item(1)->BackDInfo());
        info2 = rowsText(*item(2)->BackDInfo());
        info3 = rowsText(*item(3)->BackDInfo());
        docs2 = rowsText(*item(2)->Back44());
        procedure3 = item(3)->Procs37()->SubSection(1)->GetText() + item(3)->Prefer()->Procs->GetText();
        spItem->trigger();
        // The changed mark is cleared so that closing the window does not ask about saving, for
        // which no answer is queued.
        dcl.SetModified(false);
        form->close();
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    const QString client = QDir(folders.work(u"CLIENT"_s)).canonicalPath();
    // The rows left: goods 2's; of 4 and 5 none.
    EXPECT_EQ(storedRows(folders), QStringList{u"2"_s});
    const win::IniFile settings(folders.work(u"TALVIR.INI"_s));
    // The folder is kept with a closing slash, while canonicalPath gives none, so one is added for
    // the comparison.
    EXPECT_EQ(RealPath(settings.readString(u"Stalvek"_s, u"SPPath"_s, QString())), client + u'/');
    EXPECT_EQ(RealPath(settings.readString(u"Stalvek"_s, u"PROMPath"_s, QString())), client + u'/');
    EXPECT_EQ(spStart, QDir(folders.work()).canonicalPath()) << "no folder kept yet: the work folder";
    EXPECT_EQ(promStart, client) << "the dialog holds the file chosen before";
    EXPECT_EQ(spAgain, client) << "the dialog starts where the last base was";
    EXPECT_EQ(itemsAfterCancel, 1);
    // Three records leave two goods, because number 1000 is refused. It still sets the gauge's
    // maximum, checked below.
    EXPECT_EQ(itemsAfterSpec, 2);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(progress.toStdString(), "Загрузка товаров 1000")
        << "the gauge runs up to the base's highest G32";
    // The base lists goods 2 before goods 1, yet each lands in the item of its own number.
    EXPECT_EQ(codes.toStdString(), "8708999009 8703231940");
    EXPECT_EQ(description.toStdString(), "Автомобиль легковой");
    EXPECT_EQ(gross.toDouble(), 1500.5);
    EXPECT_EQ(procedure.toStdString(), "4000");
    EXPECT_EQ(prefer.toStdString(), "О");
    const QStringList texts = user.texts();
    EXPECT_TRUE(texts.contains(u"Недопустимый номер товара 1000 в записи 2"_s))
        << texts.join(u'|').toStdString();
    // Records 3 and 4 both hold the number 0, but only the first of them is reported.
    EXPECT_EQ(texts.count(u"Недопустимый номер товара 0 в записи 3"_s), 1) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(u"Недопустимый номер товара 0 в записи 4"_s));
    // The message names the code the item already has, 8708999009, and not the 1234567890 of the
    // record. The mismatch is only reported: the record's row is still added to goods 1, as info1
    // shows.
    EXPECT_TRUE(texts.contains(u"Ошибка в коде товара (8708999009); запись 5"_s))
        << texts.join(u'|').toStdString();
    // One row a record, the goods number among its fields, the base's own fields left out.
    EXPECT_EQ(info2.toStdString(),
              "G32=2,KODTNVED=8703231940,VIN=VIN0001,G4401=02011,G4402=0,G441=CMR-1,G443=01.02.2024 | "
              "G32=2,KODTNVED=8703231940,VIN=VIN0002,G4401=02011,G4402=0,G441=CMR-1,G443=01.02.2024");
    EXPECT_EQ(info1.toStdString(), "G32=1,KODTNVED=1234567890,VIN=VIN0003");
    EXPECT_EQ(info3.toStdString(), "G32=3,KODTNVED=8703231940,VIN=VIN0004");
    // Both records of goods 2 carry document CMR-1. They differ only in the VIN, which is no part
    // of a box 44 row, so one row remains.
    EXPECT_EQ(docs2.toStdString(), "G4401=02011,G4402=0,G441=CMR-1,G443=01.02.2024")
        << "the same document once";
    EXPECT_EQ(procedure3.toStdString(), "40О") << "an item added takes boxes 36 and 37 of the one before";
}

}  // namespace
