/*
 * Checks the table of archive slots, in which a document kind owns seven slots in a row, so 14 + 1
 * is table 1 of kind 14. The ready-made list behind ArchiveSlots is read by slot number and also
 * backwards, from a code to its slot. Lists filled from text lines show how a line is split, cut
 * to size, skipped or refused. The last test turns slots into file names.
 */
#include "core/base/ArchList.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Joins a slot's five fields with semicolons, so one string comparison covers the whole slot; an
// index that GetSlot refuses gives "none".
QString slotText(int index) {
    TArchSlot s;
    if (!ArchiveSlots().GetSlot(index, s))
        return QStringLiteral("none");
    return QStringList{s.ArchiveTable, s.WorkTable, s.BackupName, QString::number(s.ExtCode), s.Title}.join(
        u';');
}

TEST(ArchList, StandardListHoldsSevenSlotsForEveryKind) {
    EXPECT_EQ(ArchiveSlots().Count(), ArchiveSlotCount);
    const struct {
        int slot;
        const char* text;
    } cases[] = {
        {0, "ARCHIV.DBF;USEROSN.DBF;BACKOSN;0;ГТД"},
        {3, "ARCH_G47.DBF;USERG47.DBF;BACKG47;0;ГТД - расчеты (Гр.47)"},
        {5, ";;;0;ГТД - документы"},  // no tables, but a title
        {6, "ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;0;Привязки платежек"},
        {7, "ARCH_DKD.DBF;USERDKD.DBF;BACKDKD;10;ТД"},
        {7 + 3,
         "ARCH_D47.DBF;USERD47.DBF;BACKD47;0;ТД - расчеты (Гр.47)"},  // the one slot off its kind's code
        {7 + 4, ";;;10;"},
        {21 + 3, "ARCH_DG1.DBF;USERDTG1.DBF;BACKDTG1;1;ДТС2 - дополнительные данные"},
        {35 + 4, "ARCH_GRB.DBF;USERGB.DBF;BACKGB;22;ВГТД - платежи"},
        {42 + 2, ";;;11;Карточка ТС - оборот"},
        {91 + 6, "ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;16;Привязки платежек"},
        {98, "ARCH_PLT.DBF;USERPLT.DBF;BACKPLT;17;Платежное поручение"},
        {168 + 6, "OKONXPV.DBF;USERRF7.DBF;BACKRF7;25;РегУВЭД - коды ОКОНХ"},
        {175, "ARCH_SMG.DBF;USERSMG.DBF;BACKSMG.DBF;26;Накладная малой скорости"},
        {175 + 6, "ARCH_SBD.DBF;USERSBD.DBF;BACKSBD.DBF;26;Накладная малой скорости"},
        {189 + 4, "TDARHTS.DBF;TDACTTS.DBF;TDBACKTS.DBF;28;Акт таможенного досмотра (обеспечения)"},
        {196 + 2, ";;;29; - Больше ничего не используется."},
        {203, "A_CON.DBF;USERCON.DBF;BACKCON;30;Коносамент"},
        {210, "A_KALTR.DBF;U_KALTR.DBF;B_KALTR;30;Калиниградский транзит"},
        {216, ";;;30;"},
        {217, "none"},
        {-1, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotText(c.slot), QString::fromUtf8(c.text)) << c.slot;
    // Every kind of the sleeper waybill gives its seven tables the one title.
    TArchSlot s;
    // The && keeps a refused slot from being judged by the title that the previous pass left in s.
    for (int slot = 175; slot < 182; ++slot)
        EXPECT_TRUE(ArchiveSlots().GetSlot(slot, s) && s.Title == u"Накладная малой скорости") << slot;
}

TEST(ArchList, SlotRoutinesReadTheProcessList) {
    const struct {
        int slot;
        const char* name;
        const char* codeField;
    } cases[] = {
        {0, "ARCHIV.DBF", "F000"},        {7, "ARCH_DKD.DBF", "F010"}, {14 + 1, "ARCH_K_T.DBF", "F006"},
        {168 + 6, "OKONXPV.DBF", "F025"}, {84 + 1, "", "F009"},        {217, "", "F000"},
    };
    // The field name is F and the slot's code in three digits, so code 10 gives F010. Slot 217,
    // one past the end, gives an empty name and F000 instead of an error.
    for (const auto& c : cases) {
        EXPECT_EQ(ArchiveSlotName(c.slot), QString::fromUtf8(c.name)) << c.slot;
        EXPECT_EQ(DocCodeFieldName(c.slot), QString::fromUtf8(c.codeField)) << c.slot;
    }
    // Shared codes give the first slot that carries them.
    const struct { int code, slot; } codes[] = {{0, 0}, {10, 7}, {6, 14}, {22, 35}, {17, 98}, {30, 203}};
    // Code 30, for example, sits on slots 203, 210 and 216, and the answer is 203.
    for (const auto& c : codes)
        EXPECT_EQ(ArchiveSlotByExtCode(c.code), c.slot) << c.code;
    for (int missing : {31, -1, 1000}) {
        try {
            // An unknown code has no fallback slot: the call must throw, and ADD_FAILURE is
            // reached only when it does not.
            ArchiveSlotByExtCode(missing);
            ADD_FAILURE() << missing;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Ошибка внутренней адресации : IntIndex from ExtIndex");
        }
    }
}

TEST(ArchList, LoadAppendsSkippingCommentsAndEmptyLinesAndStopsAtABadCode) {
    TArchList list;
    // Only the first four semicolons divide a line, so the title keeps its own. A comment line is
    // skipped even when it has the form of a slot, as the one with code 6 has.
    list.LoadSlots({"// group", "", "A.DBF;UA.DBF;BA;4;Title; with ;", "   ", ";;;5;", "//;;;6;"});
    ASSERT_EQ(list.Count(), 2);
    TArchSlot s;
    ASSERT_TRUE(list.GetSlot(0, s));
    EXPECT_EQ(s.ArchiveTable, "A.DBF");
    EXPECT_EQ(s.WorkTable, "UA.DBF");
    EXPECT_EQ(s.BackupName, "BA");
    EXPECT_EQ(s.ExtCode, 4);
    EXPECT_EQ(s.Title, "Title; with ;");
    ASSERT_TRUE(list.GetSlot(1, s));
    EXPECT_TRUE(s.ArchiveTable.isEmpty());
    EXPECT_EQ(s.ExtCode, 5);

    // A second load adds to the first; names longer than 12 and titles longer than 40 are cut.
    list.LoadSlots({"ABCDEFGHIJKLM.DBF;UA.DBF;BACKUPNAME12345;7;" + QString(45, u'т')});
    ASSERT_EQ(list.Count(), 3);
    ASSERT_TRUE(list.GetSlot(2, s));
    // The cut counts the extension too: of ABCDEFGHIJKLM.DBF the first 12 characters stay, and
    // .DBF is lost.
    EXPECT_EQ(s.ArchiveTable, "ABCDEFGHIJKL");
    EXPECT_EQ(s.BackupName, "BACKUPNAME12");
    EXPECT_EQ(s.Title, QString(40, u'т'));

    // A code that is no number stops the load; the slots of the lines before it stay.
    EXPECT_THROW(list.LoadSlots({"B.DBF;UB.DBF;BB;8;Before", "A.DBF;UA.DBF;BA;x4;Title", ";;;9;"}),
                 rtl::ConvertError);
    // Three slots from before plus the line with code 8; the line with code 9 comes after the bad
    // one and is not read.
    EXPECT_EQ(list.Count(), 4);
    ASSERT_TRUE(list.GetSlot(3, s));
    EXPECT_EQ(s.Title, "Before");
    list.ClearSlots();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.GetSlot(0, s));
}

TEST(ArchList, FileNameByNameKind) {
    TArchSlot s;
    ASSERT_TRUE(ArchiveSlots().GetSlot(175, s));
    EXPECT_EQ(ArchiveSlotFileName(s, anArchive), "ARCH_SMG.DBF");
    // A backup name gets .DBF added even if it already ends so, while the archive and work names
    // come back as stored. An empty backup name stays empty.
    EXPECT_EQ(ArchiveSlotFileName(s, anBackup), "BACKSMG.DBF.DBF");
    EXPECT_EQ(ArchiveSlotFileName(s, anWorking), "USERSMG.DBF");
    ASSERT_TRUE(ArchiveSlots().GetSlot(5, s));
    EXPECT_TRUE(ArchiveSlotFileName(s, anBackup).isEmpty());
    EXPECT_THROW(ArchiveSlotFileName(s, 3), rtl::Exception);
}

}  // namespace
