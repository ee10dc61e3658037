// The pages and menus of the arrival register and of the two TIR carnet windows, as tables for the box
// page builder, and the designs that tell the three windows apart.
#include "ui/transit/RegisterView.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each row is a box caption and a string of entries split by '|', with '>' before a handler name,
// '#' before a tag, '~' before a hint and an apostrophe before a label. abtnGR0208Click serves
// both parties and tells them by tag, 1 for the sender and 2 for the receiver. abtnSTATIONOFFClick
// serves the departure and the destination station without tags, so those two buttons differ in
// name and hint alone.
const TBoxRow kPril6General[] = {
    {u"ДКД",
     u"dbeG011|abtnType>abtnTypeClick~Направление перемещения|dbeG07|dbeFVNBLANK|dbeFV3B|" REG_DATE_BOX(
         u"MODIFIED_D") u"|"
                        u"dbeSTATIONOFF|abtnSTATIONOFF>abtnSTATIONOFFClick~Станция отправления|dbeRAILWAYST|"
                        u"abtnRAILWAYST>abtnSTATIONOFFClick~Станция назначения"},
    {u"ОТПРАВИТЕЛЬ",
     u"dbeG022+|dbeG023+|dbeG15C|abtnSendCountry>abtnSendCountryClick|dbeOKPO_SNDR|dbeINN_SENDER|dbeSND_OGRN|"
     u"dbeSND_ITN|"
     u"abtnGR02#1>abtnGR0208Click~Отправитель"},
    {u"ПЕРЕВОЗЧИК",
     u"dbeG501+|dbeG502+|dbeCNTRYDRIVE|abtnCountryDrive>abtnCountryDriveClick|dbeCNTDRIVERN|dbeINN_DRIVER|"
     u"dbeDRV_OGRN|"
     u"dbeDRV_ITN|dbeDRV_TYPE|abtnMover>abtnMoverClick~База перевозчиков|dbeDRV_FIO+|dbeDRV_PASS|"
     u"abtnDRV_PASS>abtnDRV_PASSClick|dbeDRV_PASSS|dbeDRV_PASSN|" REG_DATE_BOX(
         u"DRV_PASSF") u"|dbeA_NLIC0|" REG_DATE_BOX(u"A_DLIC0")},
    {u"ПОЛУЧАТЕЛЬ",
     u"dbeG082+|dbeG083+|dbeG17C|abtnRecCountry>abtnRecCountryClick|dbeOKPO_RCVR|dbeINN_RECVER|dbeKPP_RECVER|"
     u"dbeKTG_RCVR|"
     u"abtnKTG_RCVR>abtnKTG_RCVRClick|dbeSOAT_RCVR|abtnSOAT_RCVR>abtnSOAT_RCVRClick|dbeRCV_OGRN|dbeRCV_ITN|"
     u"check:dbeHDR_RCVR_0'Филиал|abtnGR08#2>abtnGR0208Click~Получатель"},
};

// The three customs buttons share abtnCustSendClick and carry tags 1, 2 and 3 for KODT_OTPR,
// DREAM_G531 and GA3. Their names, such as abtnCustSend beside dbeKODT_OTPR, do not repeat the
// field's name, so the tag is what links a button to its office; Pril6Design chooses the ByTag
// rule to match. The four customs code fields, CODELNP_O among them, report through
// dbeKODT_OTPRHaveChanged. A date name may be cut into pieces: "SMELLED", "AT" and "E" join into
// SMELLEDATE.
const TBoxRow kPril6Customs[] = {
    {u"ТАМОЖНЯ ОТПРАВЛЕНИЯ",
     u"dbeKODT_OTPR!Have=dbeKODT_OTPRHaveChanged|abtnCustSend#1>abtnCustSendClick|dbeTAM_OTPR+|"
     u"dbeNUM_PLOM|"
     u"lab:LDreamG531'Код "
     u"там.предписания|dbeDREAM_G531!Have=dbeKODT_OTPRHaveChanged|abtnCustPredp#2>"
     u"abtnCustSendClick|" REG_DATE_BOX(u"G54"
                                        u"2") u"|dbeNUM_LNP_O|dbeCODELNP_O!Have=dbeKODT_"
                                              u"OTPRHaveChanged|dbeCUST_REG_N|dbeTOREG_TIME|"
                                              u"check:dbeFOREIGN_PL' Пломбы иностранные"},
    {u"ОКДТ",
     u"dbeGA3!Have=dbeKODT_OTPRHaveChanged|abtnPost#3>abtnCustSendClick|dbeGA1+|" REG_DATE_BOX(
         u"DATA_DOSTP") u"|"
                        u"dbeNUM_LNP_P|" REG_DATE_BOX(
                            u"D_IN_"
                            u"OKD"
                            u"T") u"|dbeNCDELIVERY|dbeNBDELIVERY|"
                                  u"dbeDCDELIVERY|" REG_DATE_BOX(
                                      u"REG_"
                                      u"DAT"
                                      u"E") u"|dbeSNIFFED|" REG_DATE_BOX(u"SNIFFEDAT"
                                                                         u"E") u"|dbeSMELLED"
                                                                               u"|" REG_DATE_BOX(
                                                                                   u"SMELLED"
                                                                                   u"AT"
                                                                                   u"E") u"|" REG_DATE_BOX(u"TO_DAT_PD")},
    {u"ДОЛЖНОСТНЫЕ ЛИЦА", u"dbeFIO_DL+|dbeFIO_INSP+|dbeNPERMITION|" REG_DATE_BOX(u"DPERMITION")},
    {u"ТРАНСПОРТ",
     u"dbeG26|abtnTransport>abtnTransportClick~Вид "
     u"транспорта|dbeG013|abtnDostVid>abtnDostVidClick|dbeG05|dbeG222|"
     u"dbeG221|abtnG221>abtnG221Click|dbeG221_DELIV|abtnG221_DELIV>abtnG221Click|dbeG52CODE|"
     u"abtnG52CODE>abtnG52CODEClick~Вид гарантии|dbeG447C|" REG_DATE_BOX(
         u"G52DATE") u"|dbeSTRANSSIB|dbeMPS_FILE|" REG_DATE_BOX(u"MPS_"
                                                                u"DAT"
                                                                u"E") u"|dbeG181_211+|"
                                                                      u"dbeGB181211A+|"
                                                                      u"dbeGB181211B+|dbeDRV_VIN|"
                                                                      u"dbeFV442REGNU|dbeTC_"
                                                                      u"VOLUME|"
                                                                      u"dbeSPECIF_GDS|dbeDESIGN_"
                                                                      u"PPP"},
};

// The goods carry two commodity codes, G33 and G33_DELIV, each with its own button and its own
// handler, abtnTnvedCodeWaitClick and abtnTnvedCodeDeliveClick. The second is spelled with a final
// "e" before "Click", unlike its counterpart in kTirCargo, so an entry copied between the two
// tables would name another handler. Names near the end are cut across literals: "dbePRES" and
// "CRIBEF|" are the single field dbePRESCRIBEF, which a text search for the whole name will not
// find.
const TBoxRow kPril6Cargo[] = {
    {u"ТОВАР",
     u"combo:dbeG32!Change=dbeG32Change~Номер "
     u"товара|dbeG33|abtnTnvedCodeWait>abtnTnvedCodeWaitClick|dbeG312+|dbeG315|"
     u"dbeG317C|abtnEdIzm>abtnEdIzmClick~Дополнительная "
     u"единица|dbeVES_T|dbeNETTO|dbeG31G|dbeG318|dbeG42|dbeG33_DELIV|"
     u"abtnTnvedCodeDelive>abtnTnvedCodeDeliveClick|dbeG312_DELIV+|dbeVES_TP|dbeG42_DELIV|dbeN_TD|dbeN_TR|"
     u"dbeN_GTD|"
     u"dbeN_KU|" REG_DATE_BOX(u"DATA_DOST") u"|" REG_DATE_BOX(
         u"D_TOVAR") u"|dbeTA_DOC|abtnTA_DOC>abtnTA_DOCClick|dbeG34|"
                     u"abtnG34>abtnG34Click~Страна "
                     u"происхождения|dbeA_NLIC|dbeA_DLIC|dbeREG_TIME|dbeG40T_T|abtnG40T_T>abtnG40T_TClick|"
                     u"dbeG40_T|dbeG405_T|dbePIGEONFILE|dbeGTK_FNAME|dbeFTELEXTOTO|" REG_DATE_BOX(
                         u"DTELEXTOT"
                         u"O") u"|" REG_DATE_BOX(u"D_POST") u"|" REG_DATE_BOX(u"D_"
                                                                              u"STA"
                                                                              u"T") u"|dbePRIM_T+"
                                                                                    u"|" REG_DATE_BOX(u"DATE_"
                                                                                                      u"54"
                                                                                                      u"9") u"|dbe1NU"
                                                                                                            u"M_LNP_"
                                                                                                            u"P|"
                                                                                                            u"dbeKODT"
                                                                                                            u"_PD|"
                                                                                                            u"dbePRES"
                                                                                                            u"CRIBEF|"
                                                                                                            u"dbeDELI"
                                                                                                            u"V_PPP"},
};

// None of these entries has a button or a handler of its own. The '|' between two date boxes is a
// literal by itself; if it were dropped, the text of the two macros would run together into one
// entry, and the compiler would not object.
const TBoxRow kPril6ByCustoms[] = {
    {u"Заполняется таможней", u"dbeN_TELEKS|" REG_DATE_BOX(u"D_TELEKS") u"|" REG_DATE_BOX(
                                  u"D_"
                                  u"4EK"
                                  u"Z") u"|dbeN_UVED_P|dbeFINED|dbePRIM+|"
                                        u"dbeCASENUMBER|" REG_DATE_BOX(u"CASEDAT"
                                                                       u"E") u"|dbeGOFILENAME"
                                                                             u"|" REG_DATE_BOX(u"PAY_"
                                                                                               u"DATE")},
};

// The pointer and the count in a row have to come from the same array. The page titles are
// independent of the box captions inside: the goods page is "Груз" while its box is "ТОВАР".
const TBoxPageRows kPril6Pages[] = {
    {u"Общее", kPril6General, std::size(kPril6General)},
    {u"Транспорт, таможни", kPril6Customs, std::size(kPril6Customs)},
    {u"Груз", kPril6Cargo, std::size(kPril6Cargo)},
    {u"Заполн.таможней", kPril6ByCustoms, std::size(kPril6ByCustoms)},
};

// Five buttons share abtnGR02Click and are told apart by tag: 1 is the sender, 2 the receiver, 3
// the second receiver and 4 the third. Tag 2 appears twice, on abtnG082 beside the name and on
// abtnGR08 at the end of the first receiver's fields, so both act for the same party. The country
// buttons here go to abtnSenderCountryClick and abtnTargetCountryClick, while the other two
// windows use abtnSendCountryClick and abtnRecCountryClick. The unloading places run from FV12_
// with no digit to FV12_6, seven fields in all.
const TBoxRow kTirGeneral[] = {
    {u"КНИЖКА МДП",
     u"dbeG011|abtnType>abtnTypeClick~Направление "
     u"перемещения|dbeN_MDP|dbeMDPLETTERS|dbeW_LIST_NO|dbeHOLDERIDN|dbeFV3B|" REG_DATE_BOX(
         u"G542") u"|dbeREG_TIME|dbeG05|dbeG222|dbePRIM+|dbeA_NLIC|" REG_DATE_BOX(u"A_"
                                                                                  u"DLI"
                                                                                  u"C") u"|dbeTC_VOLUME|"
                                                                                        u"dbeSPECIF_GDS|"
                                                                                        u"dbeDESIGN_PPP"},
    {u"ОТПРАВИТЕЛЬ",
     u"dbeG022+|dbeG023+|dbeG15C|abtnSenderCountry>abtnSenderCountryClick|dbeG15CN|dbeINN_SENDER|dbeKPP_SNDR|"
     u"dbeSND_OGRN|"
     u"dbeSND_ITN|abtnGR02#1>abtnGR02Click~Отправитель"},
    {u"ПЕРЕВОЗЧИК",
     u"dbeG501+|dbeG502+|dbeCNTRYDRIVE|abtnCountryDrive>abtnCountryDriveClick|dbeCNTDRIVERN|dbeINN_DRIVER|"
     u"dbeKPP_DRIVER|"
     u"dbeTLFDRIVER|dbeDRV_OGRN|dbeDRV_ITN|dbeDRV_TYPE|abtnMover>abtnMoverClick~База "
     u"перевозчиков|dbeDRV_FIO+|dbeDRV_PASS|"
     u"abtnDRV_PASS>abtnDRV_PASSClick|dbeDRV_PASSN|" REG_DATE_BOX(u"DRV_PASSF")},
    {u"ПОЛУЧАТЕЛИ",
     u"dbeG082+|abtnG082#2>abtnGR02Click~Получатель|dbeG083+|dbeG17C|abtnTargetCountry>"
     u"abtnTargetCountryClick|dbeG17CN|"
     u"dbeINN_RECVER|dbeKPP_RECVER|dbeUK_RCVER_N|" REG_DATE_BOX(
         u"UK_RCVER_D") u"|dbeRCV_OGRN|dbeRCV_ITN|"
                        u"abtnGR08#2>abtnGR02Click~Получатель|dbeG082S+|abtnG082S#3>abtnGR02Click~Второй "
                        u"получатель|dbeG083S+|dbeINN_R2|"
                        u"dbeKPP_R2|dbeRC2_OGRN|dbeRC2_ITN|dbeG082T+|abtnG082T#4>abtnGR02Click~Третий "
                        u"получатель|dbeG083T+|dbeINN_R3|"
                        u"dbeKPP_R3|dbeRC3_OGRN|dbeRC3_ITN"},
    {u"Места выгрузки товаров (гр.12)",
     u"dbeFV12_|dbeFV12_1|dbeFV12_2|dbeFV12_3|dbeFV12_4|dbeFV12_5|dbeFV12_6"},
};

// The working customs buttons carry no tags. Instead each repeats the name of its field after the
// prefix: abtnKODT_OTPR stands for dbeKODT_OTPR, abtnGA3 for dbeGA3. This suits the ByName rule
// set in TirViewDesign, so renaming a field means renaming its button too. The five fields with
// such a button share dbeG531HaveChanged, and the buttons share abtnCUSTOMClick. abtnG531_2 and
// abtnG531_3 have no '>' part and are therefore listed among the inert buttons of the design.
const TBoxRow kTirCustoms[] = {
    {u"ТАМОЖНЯ ОФОРМЛЕНИЯ",
     u"dbeKODT_OTPR!Have=dbeG531HaveChanged|abtnKODT_OTPR>abtnCUSTOMClick|dbeTAM_NAIM+|"
     u"dbeCUSTOMPOST!Have=dbeG531HaveChanged|abtnCUSTOMPOST>abtnCUSTOMClick|" REG_DATE_BOX(
         u"RELEASED") u"|" REG_DATE_BOX(u"VALID_"
                                        u"DAT"
                                        u"E") u"|dbeNUM_LNP_O|dbeCODELNP_O!Have=dbeG531HaveChanged|"
                                              u"abtnCODELNP_O>abtnCUSTOMClick|"
                                              u"dbeNUM_PLOM|dbeG504|" REG_DATE_BOX(
                                                  u"DATA_"
                                                  u"OUT") u"|" REG_DATE_BOX(u"DAT_"
                                                                            u"P"
                                                                            u"D") u"|check:dbeFOREIGN_PL' "
                                                                                  u"Пломбы иностранные"},
    {u"ТАМОЖНИ   НАЗНАЧЕНИЯ",
     u"dbeG531!Have=dbeG531HaveChanged|abtnG531>abtnCUSTOMClick|dbeG53+|dbeG531_2|abtnG531_2|dbeG53_2+|"
     u"dbeG531_3|"
     u"abtnG531_3|dbeG53_3+"},
    {u"ОКДТ",
     u"dbeGA3!Have=dbeG531HaveChanged|abtnGA3>abtnCUSTOMClick|dbeGA1+|dbeNUM_LNP_P|" REG_DATE_BOX(
         u"DATA_IN") u"|dbeNBDELIVERY|dbeNCDELIVERY|dbeDCDELIVERY|dbeSMELLED|" REG_DATE_BOX(u"SMELLEDATE")},
    {u"ТРАНСПОРТНЫЕ СРЕДСТВА И ТРАНСПОРТНЫЕ ДОКУМЕНТЫ",
     u"dbeG26|abtnTransport>abtnTransportClick~Вид "
     u"транспорта|dbeN_TR|dbeVIN|dbeN_TRAILER|dbeN_TRAILER2|dbeN_TD|dbeG3161"},
    {u"МЕРЫ ОБЕСПЕЧЕНИЯ",
     u"dbeG52CODE|abtnG52CODE>abtnG52CODEClick~Выбор кода меры обеспечения|dbeG447C|" REG_DATE_BOX(
         u"G52DATE")},
};

// Both currency buttons, abtnG221 and abtnG221_DELIV, lead to abtnG221Click without a tag, so the
// handler has just the sender to tell them by. The delivered commodity code uses
// abtnTnvedCodeDelivClick, without the "e" that the other two windows have before "Click". The
// pieces "dbeW_" and "LIST_NOT" make dbeW_LIST_NOT, the goods counterpart of dbeW_LIST_NO on the
// general page.
const TBoxRow kTirCargo[] = {
    {u"Груз",
     u"combo:dbeG32!Change=dbeG32Change~Номер "
     u"товара|dbeG33|abtnTnvedCodeWait>abtnTnvedCodeWaitClick|dbeG312+|dbeVES_T|"
     u"dbeN_DOK_DSTT|dbeG315|dbeG317C|abtnEdIzm>abtnEdIzmClick~Дополнительная единица|" REG_DATE_BOX(
         u"DATA_DOST") u"|dbeG33_DELIV|abtnTnvedCodeDeliv>abtnTnvedCodeDelivClick|dbeG42|dbeG42_DELIV|dbeW_"
                       u"LIST_NOT|dbeVES_TP|dbeG221|"
                       u"abtnG221>abtnG221Click|dbeG221_DELIV|abtnG221_DELIV>abtnG221Click|" REG_DATE_BOX(
                           u"D_TOVAR") u"|dbeG442REGNU|dbeG34|abtnG34>abtnG34Click~Страна "
                                       u"происхождения|dbeN_SCHET|dbeG31G|dbeN_RECEIVER|dbeN_TTH|"
                                       u"dbeG40T_T|abtnG40T_T>abtnG40T_TClick|dbeG40_T|dbeG405_T|dbeG318|"
                                       u"dbeDELIV_PPP"},
};

// The string begins with a date box and no literal before it, which works because the macro itself
// yields a literal that the next one joins. There is no button in this box. G40 and G40T here are
// names apart from G40_T and G40T_T in kTirCargo, so the final "_T" must be kept when an entry is
// moved between the two tables.
const TBoxRow kTirOther[] = {
    {u"Прочее",
     REG_DATE_BOX(u"D_STAT") u"|dbeCUST_REG_N|dbeN_DOK_OUT|dbeN_DOK_IN|dbeCASENUMBER|" REG_DATE_BOX(
         u"CASEDAT"
         u"E") u"|" REG_DATE_BOX(u"PAY_DATE") u"|dbeG40|dbeG40T|" REG_DATE_BOX(u"DATA_"
                                                                               u"DOSTP") u"|" REG_DATE_BOX(u"D_IN_"
                                                                                                           u"OKD"
                                                                                                           u"T") u"|dbeGTK_"
                                                                                                                 u"FNAME|"
                                                                                                                 u"dbePIGEONFILE"
                                                                                                                 u"|dbeN_DOK_"
                                                                                                                 u"DOST"
                                                                                                                 u"|" REG_DATE_BOX(
                                                                                                                     u"DAT_PODTV")},
};

// Four pages like the other two windows, but divided differently: transport and guarantee boxes
// sit on the customs page here, whereas kTir6Pages puts transport on its last page.
const TBoxPageRows kTirPages[] = {
    {u"Общее", kTirGeneral, std::size(kTirGeneral)},
    {u"Таможни", kTirCustoms, std::size(kTirCustoms)},
    {u"Груз", kTirCargo, std::size(kTirCargo)},
    {u"Прочее", kTirOther, std::size(kTirOther)},
};

// The list number is G_LIST_NO here and W_LIST_NO in kTirGeneral, so the two carnet tables cannot
// be swapped for one another. The second and third receivers, G082S to G083T, are plain fields
// without buttons, which leaves abtnGR02Click with two tags, 1 for the sender and 2 for the
// receiver. The carrier's box comes after the receiver's and also holds DRV_VIN.
const TBoxRow kTir6General[] = {
    {u"КНИЖКА МДП",
     u"dbeG011|abtnType>abtnTypeClick~Направление "
     u"перемещения|dbeN_MDP|dbeMDPLETTERS|dbeG_LIST_NO|dbeHOLDERIDN|dbeFV3B|" REG_DATE_BOX(
         u"G542") u"|dbeG05|dbeG222|dbePRIM+|dbeTC_VOLUME|dbeSPECIF_GDS"},
    {u"ОТПРАВИТЕЛЬ",
     u"dbeG022+|dbeG023+|dbeG15C|abtnSendCountry>abtnSendCountryClick|dbeSND_OGRN|dbeSND_ITN|"
     u"abtnGR02#1>abtnGR02Click~Отправитель"},
    {u"ПОЛУЧАТЕЛЬ",
     u"dbeG082+|dbeG083+|dbeG17C|abtnRecCountry>abtnRecCountryClick|dbeINN_RECVER|dbeKPP_RECVER|dbeKTG_RCVR|"
     u"abtnKTG_RCVR>abtnKTG_RCVRClick|dbeSOAT_RCVR|abtnSOAT_RCVR>abtnSOAT_RCVRClick|dbeRCV_OGRN|dbeRCV_ITN|"
     u"check:dbeHDR_RCVR_0'Филиал|abtnGR08#2>abtnGR02Click~Получатель|dbeG082S+|dbeG083S+|dbeG082T+|"
     u"dbeG083T+"},
    {u"ПЕРЕВОЗЧИК",
     u"dbeG501+|dbeG502+|dbeCNTRYDRIVE|abtnCountryDrive>abtnCountryDriveClick|dbeINN_DRIVER|dbeDRV_OGRN|"
     u"dbeDRV_ITN|"
     u"dbeDRV_TYPE|abtnMover>abtnMoverClick~База "
     u"перевозчиков|dbeDRV_FIO+|dbeDRV_PASS|abtnDRV_PASS>abtnDRV_PASSClick|"
     u"dbeDRV_PASSN|" REG_DATE_BOX(u"DRV_PASSF") u"|dbeDRV_VIN"},
};

// KODT_OTPR, DREAM_G531, CODELNP_O and GA3 share CustomHaveChanged, and their buttons share
// abtnCUSTOMSClick. No tags are given; the button's name repeats the field's, as the ByName rule
// of Tir6Design expects. Five buttons have no handler, abtnOgovorka1 to abtnOgovorka3, abtnG531_2
// and abtnG531_3, and the same five are listed in InertButtons. The arrow entry starts with "antn"
// rather than "abtn", in both its name and its handler, so it has to be looked up with that
// spelling.
const TBoxRow kTir6Customs[] = {
    {u"ТАМОЖНЯ ОТПРАВЛЕНИЯ",
     u"dbeKODT_OTPR!Have=CustomHaveChanged|abtnKODT_OTPR>abtnCUSTOMSClick|dbeTAM_OTPR+|"
     u"dbeDREAM_G531!Have=CustomHaveChanged|abtnDREAM_G531>abtnCUSTOMSClick|" REG_DATE_BOX(
         u"G504") u"|" REG_DATE_BOX(u"RELEASE"
                                    u"D") u"|dbeNUM_LNP_O|dbeCODELNP_O!Have=CustomHaveChanged|"
                                          u"abtnCODELNP_O>abtnCUSTOMSClick|"
                                          u"dbeNUM_PLOM|dbeFIO_INSP+|dbeOGOVORKA01+|abtnOgovorka1|"
                                          u"dbeOGOVORKA02+|abtnOgovorka2|dbeOGOVORKA03+|"
                                          u"abtnOgovorka3|"
                                          u"dbeN_UVED_P|dbeN_TELEKS|" REG_DATE_BOX(
                                              u"D_TELEKS") u"|" REG_DATE_BOX(u"D_"
                                                                             u"KEK"
                                                                             u"Z") u"|dbeCUST_REG_N|"
                                                                                   u"dbeTO_CUSTREG|"
                                                                                   u"dbeTOREG_TIME|"
                                                                                   u"dbeDESIGN_PPP|"
                                                                                   u"check:"
                                                                                   u"dbeFOREIGN_PL' "
                                                                                   u"Пломбы "
                                                                                   u"иностранные"},
    {u"ТАМОЖНЯ НАЗНАЧЕНИЯ",
     u"dbeGA3!Have=CustomHaveChanged|abtnGA3>abtnCUSTOMSClick|dbeGA1+|dbeN_CUST_BOR|"
     u"arrow:antnPPNumber>antnPPNumberClick~Номер П/П таможни назначения|dbeNUM_LNP_P|dbeUNLOADSIGN|"
     u"abtnSign>abtnSignClick~Режим "
     u"разгрузки|dbeNCDELIVERY|dbeNBDELIVERY|dbeDCDELIVERY|" REG_DATE_BOX(
         u"D_IN_"
         u"OKDT") u"|" REG_DATE_BOX(u"REG_DATE") u"|dbeSNIFFED|" REG_DATE_BOX(u"SNIFFEDAT"
                                                                              u"E") u"|dbeSMELLED"
                                                                                    u"|" REG_DATE_BOX(u"SMELL"
                                                                                                      u"EDAT"
                                                                                                      u"E") u"|" REG_DATE_BOX(u"TO_DAT_"
                                                                                                                              u"P"
                                                                                                                              u"D") u"|dbeG53"
                                                                                                                                    u"1_2|"
                                                                                                                                    u"abtnG53"
                                                                                                                                    u"1_2|"
                                                                                                                                    u"dbeG53_"
                                                                                                                                    u"2+|"
                                                                                                                                    u"dbeG531"
                                                                                                                                    u"_3|"
                                                                                                                                    u"abtnG53"
                                                                                                                                    u"1_3|"
                                                                                                                                    u"dbeG53_"
                                                                                                                                    u"3+"},
    {u"МЕРЫ ОБЕСПЕЧЕНИЯ",
     u"dbeG52CODE|abtnG52CODE>abtnG52CODEClick~Выбор кода меры обеспечения|dbeG447C|" REG_DATE_BOX(
         u"G52DATE")},
};

// Much of this string is cut into pieces of two to four characters that the compiler joins again,
// so a search for a full name finds nothing here. For example "|db", "eG3", "12_", "DEL" and "IV+"
// make the entry dbeG312_DELIV+. When editing, join the pieces around the change first and check
// that each '|' survives once. The two currency buttons go to abtnValutaClick, not to
// abtnG221Click as in the other windows, and the goods list number is G_LIST_NOT.
const TBoxRow kTir6Cargo[] = {
    {u"ТОВАР",
     u"combo:dbeG32!Change=dbeG32Change~Номер "
     u"товара|dbeG33|abtnTnvedCodeWait>abtnTnvedCodeWaitClick|dbeG312+|dbeG315|"
     u"dbeG317C|abtnEdIzm>abtnEdIzmClick~Дополнительная единица|dbeVES_T|" REG_DATE_BOX(
         u"DTELEXTOT"
         u"O") u"|dbeFTELEXTOT"
               u"O"
               u"|" REG_DATE_BOX(u"D_POST") u"|" REG_DATE_BOX(u"D_STAT") u"|" REG_DATE_BOX(
                   u"DATA_DOST") u"|" REG_DATE_BOX(u"D_"
                                                   u"TOVA"
                                                   u"R") u"|db"
                                                         u"eN_"
                                                         u"KU|"
                                                         u"dbe"
                                                         u"VES"
                                                         u"_TP"
                                                         u"|db"
                                                         u"eG3"
                                                         u"3_"
                                                         u"DEL"
                                                         u"IV|"
                                                         u"abt"
                                                         u"nTn"
                                                         u"ved"
                                                         u"Cod"
                                                         u"eDe"
                                                         u"liv"
                                                         u"e>"
                                                         u"abt"
                                                         u"nTn"
                                                         u"ved"
                                                         u"Cod"
                                                         u"eDe"
                                                         u"liv"
                                                         u"eCl"
                                                         u"ick"
                                                         u"|db"
                                                         u"eG3"
                                                         u"12_"
                                                         u"DEL"
                                                         u"IV+"
                                                         u"|db"
                                                         u"eG4"
                                                         u"2|"
                                                         u"dbe"
                                                         u"G42"
                                                         u"_DE"
                                                         u"LIV"
                                                         u"|db"
                                                         u"eN_"
                                                         u"GTD"
                                                         u"|db"
                                                         u"eGT"
                                                         u"K_"
                                                         u"FNA"
                                                         u"ME|"
                                                         u"dbe"
                                                         u"PRI"
                                                         u"M_"
                                                         u"T+|"
                                                         u"dbe"
                                                         u"G_"
                                                         u"LIS"
                                                         u"T_"
                                                         u"NOT"
                                                         u"|db"
                                                         u"eRE"
                                                         u"G_"
                                                         u"TIM"
                                                         u"E|"
                                                         u"dbe"
                                                         u"PIG"
                                                         u"EON"
                                                         u"FIL"
                                                         u"E|"
                                                         u"dbe"
                                                         u"G22"
                                                         u"1|"
                                                         u"abt"
                                                         u"nG2"
                                                         u"21>"
                                                         u"abt"
                                                         u"nVa"
                                                         u"lut"
                                                         u"aCl"
                                                         u"ick"
                                                         u"|db"
                                                         u"eG2"
                                                         u"21_"
                                                         u"DEL"
                                                         u"IV|"
                                                         u"abt"
                                                         u"nG2"
                                                         u"21_"
                                                         u"DEL"
                                                         u"IV>"
                                                         u"abt"
                                                         u"nVa"
                                                         u"lut"
                                                         u"aCl"
                                                         u"ick"
                                                         u"|" REG_DATE_BOX(
                                                             u"DATE_549") u"|dbeTA_DOC|abtnTA_DOC>abtnTA_"
                                                                          u"DOCClick|dbe1NUM_LNP_P|dbeKODT_"
                                                                          u"PD|dbeG34|abtnG34>abtnG34Click~"
                                                                          u"Страна происхождения|"
                                                                          u"dbeA_NLIC|" REG_DATE_BOX(
                                                                              u"A_"
                                                                              u"DLI"
                                                                              u"C") u"|dbePRESCRIBEF|dbeN_"
                                                                                    u"RECEIVER|dbeN_TTH|"
                                                                                    u"dbeG40T_T|abtnG40T_T>"
                                                                                    u"abtnG40T_TClick|"
                                                                                    u"dbeG40_T|dbeG405_T|"
                                                                                    u"dbeG31G|dbeG318|dbeRN_"
                                                                                    u"TTH|dbeDELIV_PPP"},
};

// The transport box has the same button, hint and handler as in kTirCustoms but fewer fields: VIN
// and G3161 are not among them. The second box has no buttons.
const TBoxRow kTir6Other[] = {
    {u"ТРАНСПОРТНЫЕ СРЕДСТВА И ТРАНСПОРТНЫЕ ДОКУМЕНТЫ",
     u"dbeG26|abtnTransport>abtnTransportClick~Вид транспорта|dbeN_TR|dbeN_TRAILER|dbeN_TRAILER2|dbeN_TD"},
    {u"ПРОЧЕЕ", u"dbeFINED|dbeFIO_DL+|dbeCASENUMBER|" REG_DATE_BOX(u"CASEDATE") u"|" REG_DATE_BOX(
                    u"PAY_DATE") u"|dbeNPERMITION|" REG_DATE_BOX(u"DPERMITION")},
};

// The order of the rows is that of the tables above. Tir6Design passes this array together with
// its std::size, so a page added here is counted without further change.
const TBoxPageRows kTir6Pages[] = {
    {u"Общее", kTir6General, std::size(kTir6General)},
    {u"Таможни", kTir6Customs, std::size(kTir6Customs)},
    {u"Груз", kTir6Cargo, std::size(kTir6Cargo)},
    {u"Прочее", kTir6Other, std::size(kTir6Other)},
};

// One menu table serves the three windows, so an edit here changes them together; a window that
// needs its own menu has to set Menu and MenuCount after calling registerDesign. The braces nest:
// the first '}' after mnuGoodInsLast closes mnuGoodIns and the next one closes mnuGood. The two
// insert items name no handler, and their submenu is hidden by registerDesign.
const TBoxMenuRow kRegisterMenu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGood{", u"Товар", 0, nullptr},
    {u"mnuGoodDel", u"Удалить", 0, u"mnuGoodDelClick"},
    {u"mnuGoodIns{", u"Вставить", 0, nullptr},
    {u"mnuGoodInsBefore", u"Перед товаром №", 0, nullptr},
    {u"mnuGoodInsLast", u"В конец", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

// This list is built when the program starts, unlike the tables above, which are constant data.
// The designs that copy it should therefore not be asked for from the initializer of a global in
// another source file, where the list might still be empty.
const QStringList kFourDirections = {u"- ИМ - Импорт -"_s, u"- ЭК - Экспорт -"_s, u"- ТР - Транзит -"_s,
                                     u"- ПР - Прочее -"_s};

// Fills in what the three windows have in common, the menu and its hidden part, and leaves the
// pickers and rules at the defaults of TRegisterDesign for the caller to override. The count must
// be the number of rows behind pages, since a bare pointer does not carry its length.
TRegisterDesign registerDesign(const char16_t* className, const char16_t* caption, const TBoxPageRows* pages,
                               size_t count) {
    TRegisterDesign d;
    // No length is passed, so the text is read up to its terminating zero; both names have to be
    // ordinary terminated literals.
    d.ClassName = QString::fromUtf16(className);
    d.Caption = QString::fromUtf16(caption);
    // The pointer is stored as it is, so pages must outlive the design. The callers pass tables
    // with static storage.
    d.Pages = pages;
    d.PageCount = count;
    d.Menu = kRegisterMenu;
    d.MenuCount = std::size(kRegisterMenu);
    // The submenu's name is given without its '{'. Hiding the group covers mnuGoodInsBefore and
    // mnuGoodInsLast, which lie inside it.
    d.HiddenMenus = {u"mnuGoodIns"_s};
    return d;
}

}  // namespace

// Starts from the common design and then overrides it, so the assignments must follow the call.
// This window stands apart from the two carnet windows in its currency, unit and guarantee
// pickers, its customs rule and its carrier fill.
TRegisterDesign Pril6Design() {
    TRegisterDesign d =
        registerDesign(u"TfrmPril6", u"PRIL6 - Учет поступлений по ВТТ", kPril6Pages, std::size(kPril6Pages));
    d.DirectionButtons = kFourDirections;
    d.SheetRule = TRegisterDesign::Sheet::OfDirection;
    // The other two designs do not set this flag and so keep the default of TRegisterDesign; a
    // change of that default would reach them but not this window.
    d.CancelEndsDirection = false;
    d.CurrencyPicker = TRegisterDesign::Currency::Book;
    d.UnitPicker = TRegisterDesign::Unit::UnitDialog;
    d.GuaranteePicker = TRegisterDesign::Guarantee::Book;
    // The three windows each use a different party rule, although their party buttons carry the
    // same tags 1 and 2 for sender and receiver. A change to the tags in kPril6General has to be
    // checked against this one.
    d.PartyRule = TRegisterDesign::Parties::BySheet;
    // Goes with the tags 1 to 3 in kPril6Customs. ByName would not fit that table, since a name
    // such as abtnPost gives no hint of its field GA3.
    d.CustomsRule = TRegisterDesign::Customs::ByTag;
    d.CarrierFill = TCarrierFill::Register;
    // Set here and in Tir6Design; TirViewDesign leaves it at the default.
    d.VersionStates = true;
    return d;
}

// The design with the fewest switches: it sets neither VersionStates nor PreviousDocumentStates,
// so both keep their defaults here.
TRegisterDesign TirViewDesign() {
    TRegisterDesign d = registerDesign(u"TfrmTIRView", u"TIR-ы - Таможня оформления - оформление МДП",
                                       kTirPages, std::size(kTirPages));
    // This window has its own shorter texts, but the order is that of kFourDirections: import,
    // export, transit, other. Keep the two in step, since position is the one thing the lists
    // share.
    d.DirectionButtons = {u"- ИМ -"_s, u"- ЭК -"_s, u"- ТР -"_s, u"Прочие"_s};
    // The other two windows take OfDirection, so a change to the handling of that rule does not
    // touch this one.
    d.SheetRule = TRegisterDesign::Sheet::OfChoice;
    d.CurrencyPicker = TRegisterDesign::Currency::OfButton;
    d.UnitPicker = TRegisterDesign::Unit::Picker;
    d.GuaranteePicker = TRegisterDesign::Guarantee::CodeList;
    // Matches the four tags in kTirGeneral, where 3 and 4 stand for the second and third
    // receivers. This is the one window of the three whose buttons reach those parties.
    d.PartyRule = TRegisterDesign::Parties::ByTag;
    d.CustomsRule = TRegisterDesign::Customs::ByName;
    d.CarrierFill = TCarrierFill::Carnet;
    // These names must match the entries of kTirCustoms that have no '>' part. When one of them is
    // given a handler, its name should leave this list in the same change.
    d.InertButtons = {u"abtnG531_2"_s, u"abtnG531_3"_s};
    return d;
}

// Mixes the other two designs: the direction texts, the sheet rule and the version states are as
// in Pril6Design, while the currency, unit and guarantee pickers, the customs rule and the carrier
// fill are as in TirViewDesign.
TRegisterDesign Tir6Design() {
    TRegisterDesign d =
        registerDesign(u"TfrmTIR6", u"TIR6 - Учет поступлений по МДП", kTir6Pages, std::size(kTir6Pages));
    d.DirectionButtons = kFourDirections;
    d.SheetRule = TRegisterDesign::Sheet::OfDirection;
    d.CurrencyPicker = TRegisterDesign::Currency::OfButton;
    d.UnitPicker = TRegisterDesign::Unit::Picker;
    d.GuaranteePicker = TRegisterDesign::Guarantee::CodeList;
    // The buttons of kTir6General carry just the tags 1 and 2, so there is no button here for the
    // second and third receivers, unlike under the ByTag rule of TirViewDesign.
    d.PartyRule = TRegisterDesign::Parties::ByDirection;
    d.CustomsRule = TRegisterDesign::Customs::ByName;
    d.CarrierFill = TCarrierFill::Carnet;
    d.VersionStates = true;
    // Of the three designs this is the one that turns the flag on.
    d.PreviousDocumentStates = true;
    // Two of the names come from the destination box of kTir6Customs and three from the departure
    // box. They are plain strings that the compiler does not check against the table, so a renamed
    // button has to be changed in both places.
    d.InertButtons = {u"abtnG531_2"_s, u"abtnG531_3"_s, u"abtnOgovorka1"_s, u"abtnOgovorka2"_s,
                      u"abtnOgovorka3"_s};
    return d;
}

// The design is a temporary, but the page and menu tables it points to last as long as the
// program. What sets this window apart is carried by the design; the constructor adds no handlers
// of its own, unlike TfrmPril8.
TfrmPril6::TfrmPril6(QWidget* parent) : TRegisterView(Pril6Design(), parent) {}
// Differs from its neighbours just in the design function it calls, so a change in this window's
// behaviour starts in TirViewDesign or its tables.
TfrmTIRView::TfrmTIRView(QWidget* parent) : TRegisterView(TirViewDesign(), parent) {}
// The class name in the design, "TfrmTIR6", is a separate string from the C++ class, so renaming
// one does not rename the other.
TfrmTIR6::TfrmTIR6(QWidget* parent) : TRegisterView(Tir6Design(), parent) {}
