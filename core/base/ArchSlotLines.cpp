/*
 * Holds the standard archive slots as one raw string and hands them out as lines, which
 * TArchList::LoadSlots turns into slots in the order they stand. No slot number is written down: a
 * slot's place among the data lines is its number, so a line added, removed or moved renumbers the
 * slots after it. The third block covers slots 14 to 20, and ARCH_K47.DBF, its fourth line, is
 * slot 17. Lines without names, such as ";;;6;", are there to keep each block at seven. The 31
 * blocks make 217 slots; ArchiveSlotCount states that number separately, so a new block means
 * changing it too.
 */
#include "core/base/ArchList.h"

// One block of seven lines per document kind, in the order of the kind codes; each data line is one
// slot: archive table; working table; backup name; external code; title.
static const char* const standardSlots = R"(
// arcGTDMain, ГТД
ARCHIV.DBF;USEROSN.DBF;BACKOSN;0;ГТД
ARCH_TOV.DBF;USERTOV.DBF;BACKTOV;0;ГТД - товары
ARCH_OB.DBF;USERBACK.DBF;BACKBACK;0;ГТД - оборот
ARCH_G47.DBF;USERG47.DBF;BACKG47;0;ГТД - расчеты (Гр.47)
ARCH_GRB.DBF;USERGB.DBF;BACKGB;0;ГТД - платежи (Гр.В)
;;;0;ГТД - документы
ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;0;Привязки платежек

// arcDKDMain, ТД
ARCH_DKD.DBF;USERDKD.DBF;BACKDKD;10;ТД
ARCH_DKT.DBF;USERDKT.DBF;BACKDKT;10;ТД - товары
ARCH_DKO.DBF;USERDKO.DBF;BACKDKO;10;ТД - оборот
ARCH_D47.DBF;USERD47.DBF;BACKD47;0;ТД - расчеты (Гр.47)
;;;10;
;;;10;
;;;10;

// arcKTSMain, КТС
ARCH_K.DBF;USERKTS.DBF;BACKKTS;6;КТС
ARCH_K_T.DBF;USERKTT.DBF;BACKKTT;6;КТС - товары
ARCH_K_D.DBF;USERKTD.DBF;BACKKTD;6;КТС - документы - оборот
ARCH_K47.DBF;USERK47.DBF;BACKK47;6;КТС - графа 47
;;;6;
;;;6;
;;;6;

// arcDTSMain, ДТС1
ARCH_D1.DBF;USERDTS1.DBF;BACKDTS1;1;ДТС1
ARCH_DT1.DBF;USERDTT1.DBF;BACKDTT1;1;ДТС1 - товары
ARCH_DO1.DBF;USERDTO1.DBF;BACKDTO1;1;ДТС1 - оборот
ARCH_DG1.DBF;USERDTG1.DBF;BACKDTG1;1;ДТС2 - дополнительные данные
;;;1;
;;;1;
;;;1;

// arcDTS2Main, ДТС2
ARCH_D2.DBF;USERDTS2.DBF;BACKDTS2;2;ДТС2
ARCH_DT2.DBF;USERDTT2.DBF;BACKDTT2;2;ДТС2 - товары
ARCH_DO2.DBF;USERDTO2.DBF;BACKDTO2;2;ДТС2 - оборот
ARCH_DG2.DBF;USERDTG2.DBF;BACKDTG2;2;ДТС2 - дополнительные данные
;;;2;
;;;2;
;;;2;

// arcVGTDMain, ВГТД
ARCHIV.DBF;USEROSN.DBF;BACKOSN;22;ВГТД
ARCH_TOV.DBF;USERTOV.DBF;BACKTOV;22;ВГТД - товары
ARCH_OB.DBF;USERBACK.DBF;BACKBACK;22;ВГТД - оборот
ARCH_G47.DBF;USERG47.DBF;BACKG47;22;ВГТД - расчеты
ARCH_GRB.DBF;USERGB.DBF;BACKGB;22;ВГТД - платежи
;;;22;
;;;22;

// arcKTRMain, Карточка ТС
ARCH_KAR.DBF;USERKAR.DBF;BACKKAR;11;Карточка ТС
;;;11;
;;;11;Карточка ТС - оборот
;;;11;
;;;11;
;;;11;
;;;11;

// arcTIR6Main, TIR6
ARCH_T6.DBF;USERTI6.DBF;BACKTI6;15;TIR6
ARCH_T6T.DBF;USERTI6T.DBF;BACKTI6T;15;TIR6 - товары
;;;15;
;;;15;
;;;15;
;;;15;
;;;15;

// arcTIRMain, TIR
ARCH_TIR.DBF;USERTIR.DBF;BACKTIR;14;TIR
ARCH_TIT.DBF;USERTIT.DBF;BACKTIT;14;TIR - товары
;;;14;
;;;14;
;;;14;
;;;14;
;;;14;

// arcPRL6Main, PRIL6
ARCH_P6.DBF;USERPR6.DBF;BACKPR6;12;PRIL6
ARCH_P6T.DBF;USERPR6T.DBF;BACKPR6T;12;PRIL6 - товары
;;;12;
;;;12;
;;;12;
;;;12;
;;;12;

// arcPRL8Main, PRIL8
ARCH_P8.DBF;USERPR8.DBF;BACKPR8;13;PRIL8
ARCH_P8T.DBF;USERPR8T.DBF;BACKPR8T;13;PRIL8 - товары
ARCH_P8O.DBF;USERPR8O.DBF;BACKPR8O;13;PRIL8 - документы
;;;13;
;;;13;
;;;13;
;;;13;

// arcBRFMain, Краткая декларация
ARCH_SKL.DBF;USERSKL.DBF;BACKSKL;7;Краткая декларация
ARCH_SKT.DBF;USERSKT.DBF;BACKSKT;7;Кр.декл. - товары
ARCH_SKO.DBF;USERSKO.DBF;BACKSKO;7;Кр.декл. - оборот
;;;7;
;;;7;
;;;7;
;;;7;

// arcPASMain, Паспорт сделки
ARCH_PAS.DBF;USERPAS.DBF;BACKPAS;9;Паспорт сделки
;;;9;
ARCH_PAO.DBF;USERPAO.DBF;BACKPAO;9;ПС - оборот
;;;9;
;;;9;
;;;9;
;;;9;

// arcDKMain, ДК
ARCH_DK.DBF;USERDK.DBF;BACKDK;16;ДК
ARCH_DT.DBF;USERDT.DBF;BACKDT;16;ДК - товары
;;;16;
;;;16;
;;;16;
;;;16;
ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;16;Привязки платежек

// arcPLTMain, Платежное поручение
ARCH_PLT.DBF;USERPLT.DBF;BACKPLT;17;Платежное поручение
;;;17;
;;;17;
;;;17;
;;;17;
;;;17;
;;;17;

// arcZPRMain, ЗПР
ARCH_ZPR.DBF;USERZPR.DBF;BACKZPR;18;ЗПР
ARCH_ZPT.DBF;USERZPT.DBF;BACKZPT;18;ЗПР - товары
ARCH_ZOB.DBF;USERZOB.DBF;BACKZOB;18;ЗПР - оборот
;;;18;
;;;18;
;;;18;
;;;18;

// arcOPSMain, Опись документов
ARCH_OP.DBF;USEROP.DBF;BACKOP;19;Опись документов
ARCH_OPT.DBF;USEROPT.DBF;BACKOPT;19;Опись - документы
;;;19;Опись - оборот
;;;19;
;;;19;
;;;19;
;;;19;

// arcBROMain, Краткая декларация (ПК 388)
ARCH_BRO.DBF;USERBRO.DBF;BACKBRO;20;Краткая декларация (ПК 388)
;;;20;
ARCH_BOO.DBF;USERBOO.DBF;BACKBOO;20;КД - оборот
;;;20;
;;;20;
;;;20;
;;;20;

// arcCMRMain, CMR
ARCH_CMR.DBF;USERCMR.DBF;BACKCMR;3;CMR
ARCH_CMT.DBF;USERCMT.DBF;BACKCMT;3;CMR - товары
;;;3;CMR - оборот
;;;3;
;;;3;
;;;3;
;;;3;

// arcTSDMain, ТСД
ARCH_TSD.DBF;USERTSD.DBF;BACKTSD;5;ТСД
ARCH_TST.DBF;USERTST.DBF;BACKTST;5;ТСД - товары
;;;5;ТСД - оборот
;;;5;
;;;5;
;;;5;
;;;5;

// arcDOGMain, Договоры
ARCH_DOG.DBF;USERDOG.DBF;BACKDOG;21;Договоры
;;;21;
;;;21;
;;;21;
;;;21;
;;;21;
;;;21;

// arcSFMain, Счет-фактура
ARCH_SF.DBF;USERSF.DBF;BACKSF;4;Счет-фактура
ARCH_SFT.DBF;USERSFT.DBF;BACKSFT;4;Счет-фактура тов.
;;;4;Счет-фактура оборот
;;;4;
;;;4;
;;;4;
;;;4;

// arcSTFMain, Стат.форма
ARCHIV.DBF;USEROSN.DBF;BACKOSN;23;Стат.форма
ARCH_TOV.DBF;USERTOV.DBF;BACKTOV;23;Стат.форма - товары
ARCH_OB.DBF;USERBACK.DBF;BACKBACK;23;Стат.форма - оборот
ARCH_G47.DBF;USERG47.DBF;BACKG47;23;Стат.форма - расчеты
ARCH_GRB.DBF;USERGB.DBF;BACKGB;23;Стат.форма - платежи
;;;23;
;;;23;

// arcBrBkMain, Книга учета операций
ARCH_BOK.DBF;USERBOK.DBF;BACKBOK;24;Книга учета операций
ARCH_BOT.DBF;USERBOT.DBF;BACKBOT;24;Книга учета - добл.
;;;24;
;;;24;
;;;24;
;;;24;
;;;24;

// arcRFFirm, РегУВЭД - фирмы
FIRMA.DBF;USERRF1.DBF;BACKRF1;25;РегУВЭД - фирмы
FIRMA_S.DBF;USERRF2.DBF;BACKRF2;25;РегУВЭД - счета
FIZLIC.DBF;USERRF3.DBF;BACKRF3;25;РегУВЭД - физ. лица
FFOUNDER.DBF;USERRF4.DBF;BACKRF4;25;РегУВЭД - фирмы-учредители
FADDR.DBF;USERRF5.DBF;BACKRF5;25;РегУВЭД - адреса
FWARES.DBF;USERRF6.DBF;BACKRF6;25;РегУВЭД - товары
OKONXPV.DBF;USERRF7.DBF;BACKRF7;25;РегУВЭД - коды ОКОНХ

// arcSMGSsmg, Накладная малой скорости
ARCH_SMG.DBF;USERSMG.DBF;BACKSMG.DBF;26;Накладная малой скорости
ARCH_SCA.DBF;USERSCA.DBF;BACKSCA.DBF;26;Накладная малой скорости
ARCH_SPL.DBF;USERSPL.DBF;BACKSPL.DBF;26;Накладная малой скорости
ARCH_SPR.DBF;USERSPR.DBF;BACKSPR.DBF;26;Накладная малой скорости
ARCH_SST.DBF;USERSST.DBF;BACKSST.DBF;26;Накладная малой скорости
ARCH_SVA.DBF;USERSVA.DBF;BACKSVA.DBF;26;Накладная малой скорости
ARCH_SBD.DBF;USERSBD.DBF;BACKSBD.DBF;26;Накладная малой скорости

// arcZUVMain, ЗУВ
ARCHIV.DBF;USEROSN.DBF;BACKOSN;27;ЗУВ
ARCH_TOV.DBF;USERTOV.DBF;BACKTOV;27;ЗУВ - товары
ARCH_OB.DBF;USERBACK.DBF;BACKBACK;27;ЗУВ - оборот
ARCH_G47.DBF;USERG47.DBF;BACKG47;27;ЗУВ - расчеты
ARCH_GRB.DBF;USERGB.DBF;BACKGB;27;ЗУВ - платежи
;;;27;ЗУВ - документы
ARCH_GPL.DBF;USERGPL.DBF;BACKGPL;27;ЗУВ - привязки платежек

// arcAktDosm, Акт таможенного досмотра
TDARHACT.DBF;TDACTMN.DBF;TDBCKACT.DBF;28;Акт таможенного досмотра
;;;28;
;;;28;
TDARHDC.DBF;TDACTDC.DBF;TDBACKDC.DBF;28;Акт таможенного досмотра (документы)
TDARHTS.DBF;TDACTTS.DBF;TDBACKTS.DBF;28;Акт таможенного досмотра (обеспечения)
;;;28;
;;;28;

// arcZayUp1, Заявление на упаковку
ARCHIV.DBF;USEROSN.DBF;BACKOSN;29;Заявление на упаковку
ARCH_TOV.DBF;USERTOV.DBF;BACKTOV;29;Заявление на упаковку (товары)
;;;29; - Больше ничего не используется.
;;;29;
;;;29;
;;;29;
;;;29;

// arcCON, Коносамент
A_CON.DBF;USERCON.DBF;BACKCON;30;Коносамент
A_CONT.DBF;USERCONT.DBF;BACKCONT;30;Коносамент(товары)
;;;30;
;;;30;
;;;30;
;;;30;
;;;30;

// arcKalTR, Калиниградский транзит
A_KALTR.DBF;U_KALTR.DBF;B_KALTR;30;Калиниградский транзит
A_KALTRT.DBF;U_KALTRT.DBF;B_KALTRT;30;Калиниградский транзит(товары)
A_KALTRO.DBF;U_KALTRO.DBF;B_KALTRO;30;Калиниградский транзит(оборот)
A_KALTRG.DBF;U_KALTRG.DBF;B_KALTRG;30;Калиниградский транзит(гарантии)
;;;30;
;;;30;
;;;30;
)";

// Some rules bind the lines handed out here. Table names repeat across blocks: ARCHIV.DBF opens
// those with codes 0, 22, 23, 27 and 29, so a name alone does not identify a slot. Codes repeat as
// well, and ArchiveSlotByExtCode answers the first slot that has one: 22 gives slot 35, the start
// of the sixth block. The code must be a number even where the names are empty, because LoadSlots
// converts it for every data line. LoadSlots also cuts names to 12 characters, exactly the length
// of FFOUNDER.DBF, so a longer name would lose its end without an error.
QStringList StandardArchiveSlotLines() {
    // The titles are Cyrillic, so the source has to stay in UTF-8 for fromUtf8 to read them. split
    // keeps empty parts: element 0 is the empty text before the first line break, element 1 the
    // first group line and element 2 slot 0. An index into this list is therefore no slot number;
    // slot 7 is element 11, after another empty line and group line. LoadSlots drops those lines,
    // which only works while the "//" stands at the very start. Each call builds the list anew;
    // ArchiveSlots asks for it once and keeps the parsed slots.
    return QString::fromUtf8(standardSlots).split(u'\n');
}
