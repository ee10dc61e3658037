#include "core/base/ArchList.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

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
        {5, ";;;0;"},
        {6, "ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;0;ГТД - платежи"},
        {7, "ARCH_DKD.DBF;USERDKD.DBF;BACKDKD;10;ТД"},
        {7 + 3, "ARCH_D47.DBF;USERD47.DBF;BACKD47;0;ТД - графа 47"},  // the one slot off its kind's code
        {7 + 4, ";;;10;"},
        {21 + 3, "ARCH_DG1.DBF;USERDTG1.DBF;BACKDTG1;1;ДТС1 - графа 47"},
        {28 + 3, "ARCH_DG2.DBF;USERDTG2.DBF;BACKDTG2;2;ДТС2 - графа 47"},
        {35 + 4, "ARCH_GRB.DBF;USERGB.DBF;BACKGB;22;ВГТД - графа В"},
        {91 + 6, "ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;16;ДК - платежи"},
        {98, "ARCH_PLT.DBF;USERPLT.DBF;BACKPLT;17;Платежное поручение"},
        {175 + 6, "ARCH_SBD.DBF;USERSBD.DBF;BACKSBD.DBF;26;Накладная малой скорости - таблица 7"},
        {189 + 4, "TDARHTS.DBF;TDACTTS.DBF;TDBACKTS.DBF;28;Акт таможенного досмотра - таблица 5"},
        {203, "A_CON.DBF;USERCON.DBF;BACKCON;30;Коносамент"},
        {210, "A_KALTR.DBF;U_KALTR.DBF;B_KALTR;30;Калиниградский транзит"},
        {216, ";;;30;"},
        {217, "none"},
        {-1, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotText(c.slot), QString::fromUtf8(c.text)) << c.slot;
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
    for (const auto& c : cases) {
        EXPECT_EQ(ArchiveSlotName(c.slot), QString::fromUtf8(c.name)) << c.slot;
        EXPECT_EQ(DocCodeFieldName(c.slot), QString::fromUtf8(c.codeField)) << c.slot;
    }
    // Shared codes give the first slot that carries them.
    const struct { int code, slot; } codes[] = {{0, 0}, {10, 7}, {6, 14}, {22, 35}, {17, 98}, {30, 203}};
    for (const auto& c : codes)
        EXPECT_EQ(ArchiveSlotByExtCode(c.code), c.slot) << c.code;
    for (int missing : {31, -1, 1000}) {
        try {
            ArchiveSlotByExtCode(missing);
            ADD_FAILURE() << missing;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), "Ошибка внутренней адресации : IntIndex from ExtIndex");
        }
    }
}

TEST(ArchList, LoadSkipsCommentsAndEmptyLinesAndRefusesABadCode) {
    TArchList list;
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

    // A bad line leaves the slots loaded before.
    EXPECT_THROW(list.LoadSlots({"A.DBF;UA.DBF;BA;x4;Title"}), rtl::Exception);
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_FALSE(list.GetSlot(0, s));
}

}  // namespace
