// The declaration window's pages, menus and string lists, built from tables by the box page builder.
#include "ui/declaration/FormDclView.h"

#include "ui/declaration/BoxPages.h"

#include "core/data/Souz.h"
#include "core/ui/ApolloGrid.h"
#include "core/ui/DrawGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/Status.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/StrHolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

using TDclBoxRow = TBoxRow;

const TDclBoxRow kDclPage1[] = {
    {u"1.ТИП ДЕКЛАРАЦИИ (ЗРН)",
     u"dbeFV1A!Change=dbeFV1AChange!Have=dbeFV1AHaveChanged|dbeFV1B!Change=dbeFV1BChange|dbeFV1C|"
     u"abtnFV1A>abtnFV1AClick|abtnFV1C"},
    {u"3, 4, 5, 6, 7", u"dbeFV3A|dbeFV3B|dbeFV4|dbeFV5|dbeFV6|dbeFV7"},
    {u"10, 11", u"dbeFV10|dbeFV11|abtnFV10|abtnFV11>abtnFV2FClick"},
    {u"12, 13", u"dbeFV12|dbeFV12KNV|dbeFV13"},
    {u"15, 15а",
     u"dbeFV15!Change=dbeFV15AChange|dbeFV15A!Change=dbeFV15AChange|abtnFV15>abtnFV2FClick|"
     u"abtnFV15A>abtnFV2FClick"},
    {u"16", u"dbeFV16!Have=dbeFV16HaveChanged|abtnFV16>abtnFV16Click"},
    {u"17, 17а",
     u"dbeFV17!Have=dbeFV17HaveChanged|dbeFV17A!Have=dbeFV17HaveChanged|abtnFV17>abtnFV2FClick|"
     u"abtnFV17A>abtnFV2FClick"},
    {u"A",
     u"dbeFVA1A|dbeFVA1B|dbeFVA1C|dbeFVA2A|dbeFVA2B|dbeFVA2C|abtnGRARub#1>abtnGRAClick|"
     u"abtnGRAVal#2>abtnGRAClick|abtnGRA_RubB#1>abtnGRA_RubBClick|abtnGRA_ValB#2>abtnGRA_RubBClick"},
    {u"9",
     u"pnl:pnlG09|dbeFV9A__!Valid=dbeOKPOValidate|dbeFV9B|dbeFV9B1|dbeFV9L!Valid=dbeINNValidate|dbeFV9EA|"
     u"dbeFV9C|dbeFV9UK_D|dbeG094T|dbeG094U|dbeG098A|dbeG098ABR|dbeG098C|dbeG098CN|dbeG098CS|dbeG098D|"
     u"dbeG098E|dbeG099A|dbeG099B|dbeG09CTRY|dbeG09CTRYN|abtnGR9>abtnGR9Click|abtnFV9EA>abtnFV2KAClick|"
     u"abtnFV9UK_D>abtnFV54AClick|abtnG098A|abtnG098D|abtnG099B|abtnG09CTRY|abtnG094T|"
     u"sbtnFV9HD_1#9>sbtnFV2HD_1Click'Головная организация|pnl:PnlFV9HD_1|dbeFV9HD_1|dbeFV9HD_3|"
     u"dbeFV9HD_4|dbeFV9HD_5|dbeFV9HD_6|dbeFV9HD_7"},
    {u"18",
     u"dbeFV18!Enter=dbeFV18Enter|dbeFV18A!Enter=dbeFV18Enter|dbeFV18B!Enter=dbeFV18Enter|"
     u"abtnFV18B>abtnFV18BClick|abtnGR18>abtnGR18Click"},
    {u"19", u"dbeFV19!Have=dbeFV19HaveChanged|abtnFV19>abtnFV19Click"},
    {u"21",
     u"dbeFV21!Enter=dbeFV18Enter|dbeFV21A!Enter=dbeFV18Enter|dbeFV21B!Enter=dbeFV18Enter|"
     u"abtnFV21B>abtnFV2FClick|abtnGR21>abtnGR21Click"},
    {u"25, 26",
     u"dbeFV25!Have=dbeFV25HaveChanged|dbeFV26!Have=dbeFV25HaveChanged|abtnTransp25#25>abtnTransp25Click|"
     u"abtnTransp26#26>abtnTransp25Click"},
    {u"27",
     u"dbe0NTRANS|dbe0G21D|dbeG27_I!Valid=dbeG27_IValidate|abtn0G21D|updn:updnG27_I>updnG27_IClick|"
     u"btnG27_IDelItem>btnG27_IDelItemClick'Удалить акт"},
    {u"29", u"dbeFV29A|dbeFV29B!Have=dbeFV29BHaveChanged!Enter=dbeFV29BEnter|abtnCustom29>abtnCustom29Click"},
    {u"30", u"dbeFV30|dbeFV30A|abtnFV30>abtnFV30Click|abtnFV30A>abtnFV30AClick"},
    {u"20",
     u"dbeFV20A|dbeFV20B|dbeFRez|dbeFV20C|dbeFV20D|abtnGR20a>abtnGR20aClick|abtnGR20b>abtnGR20bClick|"
     u"abtnUslov20>abtnUslov20Click"},
    {u"22", u"dbeFV22A!Have=dbeFV22HaveChanged|dbeFV22B|abtnCountry22>abtnCountry22Click"},
    {u"23", u"dbeFV23!Change=dbeFV23Change!Have=dbeFV22HaveChanged"},
    {u"24", u"dbeFV24B!Have=dbeFV24BHaveChanged|abtnDeal24>abtnDeal24Click"},
    {u"28",
     u"pnl:pnlG28_|dbeFV28A|dbeFV28AD|dbeFV28B|dbeFV28C|dbeFV28D!Valid=dbeFV28DValidate|dbeG285|"
     u"dbeG285A!Have=dbeG285AHaveChanged|dbeG285B|dbeG285C|dbeFV28KUB|abtnBank28>abtnBank28Click|"
     u"abtnGR28ClrMask>abtnGR28ClrMaskClick"},
    {u"2",
     u"pnl:pnlG02|dbeFV2A__!Have=dbeFV2A__HaveChanged!Valid=dbeOKPOValidate|dbeFV2C|dbeFV2C1|"
     u"dbeFV2L!Have=dbeFV8LHaveChanged!Valid=dbeINNValidate|dbeFV2G|dbeFV2I|dbeFV2E|dbeFV2F|dbeFV2KA|"
     u"dbeFV2UK_D|dbeG024T|dbeG024U|dbeG028A|dbeG028ABR|dbeG028C|dbeG028CN|dbeG028CS|dbeG028D|dbeG028E|"
     u"dbeG029A|dbeG029B|dbeG02CTRY|dbeG02CTRYN|abtnGR02>abtnGR02Click|abtnFV2F>abtnFV2FClick|"
     u"abtnFV2HD_3>abtnFV2FClick|abtnFV2KA>abtnFV2KAClick|sbtnFV2HD_1>sbtnFV2HD_1Click'ПРОДАВЕЦ|"
     u"pnl:pnlFV2HD_1|dbeFV2HD_1|dbeFV2HD_3|dbeFV2HD_4|dbeFV2HD_5|dbeFV2HD_6|dbeFV2HD_7"},
    {u"8",
     u"pnl:pnlG08|dbeFV8A__!Have=dbeFV8A__HaveChanged!Valid=dbeOKPOValidate|dbeFV8C|dbeFV8C1|"
     u"dbeFV8L!Have=dbeFV8LHaveChanged!Valid=dbeINNValidate|dbeFV8G|dbeFV8I|dbeFV8E|dbeFV8F|dbeFV8KA|"
     u"dbeFV8UK_D|dbeG084T|dbeG084U|dbeG088A|dbeG088ABR|dbeG088C|dbeG088CN|dbeG088CS|dbeG088D|dbeG088E|"
     u"dbeG089A|dbeG089B|dbeG08CTRY|dbeG08CTRYN|abtnGR08>abtnGR08Click|abtnFV8F>abtnFV2FClick|"
     u"abtnFV8HD_3>abtnFV2FClick|abtnFV8KA>abtnFV2KAClick|sbtnFV8HD_1#8>sbtnFV2HD_1Click'ПОКУПАТЕЛЬ|"
     u"pnl:pnlFV8HD_1|dbeFV8HD_1|dbeFV8HD_3|dbeFV8HD_4|dbeFV8HD_5|dbeFV8HD_6|dbeFV8HD_7|dbeFV8HD_8"},
    {u"14",
     u"pnl:pnlG14|lab:labG142'14.Декларант/представитель|dbeFV14A__!Valid=dbeOKPOValidate|dbeFV14C|"
     u"dbeFV14C1|dbeFV14M!Have=dbeFV14MHaveChanged!Valid=dbeINNValidate|dbeFV14E|dbeFV14G|dbeFV14I|"
     u"dbeFV14KA|dbeFV14K__|dbeFV14KN__|dbeFV14KCN__|dbeFV14L__|dbeFV14CNTC|dbeFV14CNTN|dbeFV14UK_D|"
     u"lab:labFV14UK_D|dbeG144T|dbeG144U|dbeG148A|dbeG148ABR|dbeG148C|dbeG148CN|dbeG148CS|dbeG148D|"
     u"dbeG148E|dbeG149A|dbeG149B|dbeG14CTRY|dbeG14CTRYN|abtnGR14>abtnGR14Click|abtnFV14KA>abtnFV2KAClick|"
     u"abtnFV14CNTC>abtnFV2FClick|abtnFV14UK_D|sbtnFV14HD_1__#8>sbtnFV2HD_1Click'Головная организация|"
     u"pnl:pnlFV14HD_1|dbeFV14HD_1|dbeFV14HD_3|dbeFV14HD_4|dbeFV14HD_5|dbeFV14HD_6|dbeFV14HD_7"},
};

const TDclBoxRow kDclPage2[] = {
    {u"47",
     u"pnl:pnlG47|grid:dbeFV47|dbeFV47T_RUB|dbeFV47_RUB|dbeFVBT_RUB|check:dbeFV47DOUBLE'&Двойные сборы за ТО|"
     u"abtnRANG>abtnRANGClick|lab:labStavki>abtnRANGClick'Ставки|btnGR47>btnGR47Click'Расчет гр.47|"
     u"abtnCalc47Total>abtnCalc47TotalClick"},
    {u"32", u"combo:dbeFV32!Change=dbeFV32Change"},
    {u"31",
     u"dbeFV31A!Change=dbeFV31AGChange|dbeFV31B|dbeFV31F|dbeFV31I|dbeFV31_5|dbeFV31G!Change=dbeFV31AGChange|"
     u"dbeFV31_10!Change=dbeFV31AGChange|dbeFV31K!Change=dbeFV38Change|dbeFV31L|dbeFV31M!Change=dbeFV38Change|"
     u"dbeFV31N|dbeFV31NK|dbeFV31O|dbeFV31_PWR!Have=GR47HaveChanged|dbeFV31_PWRN|"
     u"memo:dbeFV31DESC!Have=dbeFV31DESCHaveChanged!Enter=dbeFV31DESCEnter|lab:LnumAssortiment'0 наим.|"
     u"abtnFV31C>abtnFV31CClick|abtnFV31L#1>abtnGR41Click|abtnFV31N#1>abtnGR41Click|abtnFV31B#4>OnBackClick|"
     u"abtnFV31_10>abtnFV31_10Click|abtnFV31_PWRN>abtnFV31_PWRNClick|abtnShowDescr>abtnShowDescrClick|"
     u"abtnAssortiment>abtnAssortimentClick|sbAvtoBack>sbAvtoBackClick'Описание АВТО|"
     u"pnl:pnlCARBACKM|memo:dbeCARBACKM|pnl:pnlG31C1|dbeG31C1|dbe_G31C1|dbeG31A1|dbeG31A2|dbeG31A31|"
     u"dbeG31A32|dbeG31A33|dbeG31B1|dbeG31B2|dbeG31B3|dbeG31_I|abtnG31A1>abtnG31A1Click|"
     u"abtnG31B1>abtnG31B1Click|btnG31_IDelItem>btnG31_IDelItemClick'Удалить источник|"
     u"updn:updnG31_I>updnG31_IClick"},
    {u"31/4 Стоимость", u"dbeRST!Have=GR47HaveChanged|dbeRST_VN"},
    {u"33",
     u"dbeFV33!Change=dbeFV33Change!Have=dbeFV33HaveChanged|dbeFV330!Change=dbeFV330Change|dbeFV331|"
     u"dbeFV332|abtnTNVED>abtnTNVEDClick"},
    {u"34", u"dbeFV34!Have=dbeFV34HaveChanged|abtnFV34>abtnFV2FClick"},
    {u"35", u"dbeFV35!Change=dbeFV35Change"},
    {u"36",
     u"dbeFV36A!Have=dbeFV36AHaveChanged|dbeFV36B!Change=dbeFV36BChange|dbeFV36C|dbeFV36D|dbeFV36E|"
     u"abtnFV36A#1>abtnPrefClick|abtnFV36B#2>abtnPrefClick|abtnFV36C#3>abtnPrefClick|"
     u"abtnFV36D#4>abtnPrefClick|abtnFV36E#5>abtnPrefClick"},
    {u"37",
     u"dbeFV37A|dbeFV37B|dbeFV37C|abtnFV37A>abtnFV1AClick|abtnFV37C>abtnFV37CClick|abtnFV37B>abtnFV37BClick"},
    {u"38", u"dbeFV38!Change=dbeFV38Change"},
    {u"39", u"dbeFV39|dbeFV39VC|dbeFV39C|abtnFV39C#2>abtnGR41Click|abtnFV39VC>abtnFV39VCClick"},
    {u"40", u"dbeFV40!Enter=dbeFV40Enter|abtnFV40>dbeFV40Enter"},
    {u"41", u"dbeFV41A!Have=dbeFV41AHaveChanged|abtnGR41>abtnGR41Click"},
    {u"42", u"dbeFV42!Change=dbeFV42Change|dbeFV42NV!Change=dbeFV42NVChange|abtnFV42NV>abtnFV42NVClick"},
    {u"43", u"dbeFV43|dbeFV43A|abtnGR43>abtnGR43Click|abtnGR43A>abtnGR43AClick"},
    {u"44",
     u"tabs:pcG44|memo:dbeFV44DESC|memo:dbeFV44DESC_!Have=dbeFV44DESC_HaveChanged|"
     u"radio:rbtnFace44>rbtnFaceBack44Click'Лицевая|radio:rbtnBack44>rbtnFaceBack44Click'Оборот|"
     u"abtnGR44>abtnGR44Click"},
    {u"45",
     u"lab:labG45'45.Таможенная стоимость|dbeFV45!Change=dbeFV45Change!Have=GR47HaveChanged|"
     u"dbeFV45NV!Change=dbeFV42Change"},
    {u"46", u"dbeFV46|dbeFV46NV"},
    {u"Бланк", u"dbeFVNBLANK_T!Change=dbeFVNBLANK_TChange"},
    {u"48, 49", u"dbeFV48|dbeFV49|dbeFV49A"},
};

const TDclBoxRow kDclPage3[] = {
    {u"51", u"dbeFV51A|dbeFV51B|dbeFV51C|dbeG511A|dbeG512A|abtnG512A"},
    {u"52", u"dbeFV52|dbeFV52A|dbeFV52B|dbeFV52C|abtnFV52A>abtnFV30Click|abtnFV52C>abtnFV54AClick"},
    {u"54",
     u"dbeFV54A!Change=dbeFV54AChange|dbeFV54B|dbeFV54C|dbeFV54D|dbeFV54E|dbeFV54F|dbeFV54AD|dbeFV54ADN|"
     u"dbeFV54ADF|dbeFV54ADT|dbeFV54G|dbeFV54GN|dbeFV54GF|dbeFV54GC|dbeFV54G_ABR|dbeFV54GS|dbeFV54G8E|"
     u"dbeFV54S_B|dbeFV54N_B|dbeFV54D_B|dbeFV54FKN|abtnDecl>abtnDeclClick|abtnFV54A>abtnFV54AClick|"
     u"abtnFV54D_B>abtnFV54AClick|abtnFV54ADF|abtnFV54ADT|abtnFV54GC|abtnFV54GF"},
    {u"Д", u"dbeFVDA|dbeFVDB|dbeFVDC|dbeFVDD|memo:dbeFVDFREETXT"},
    {u"B", u"grid:dbeFVB|dbeFVBTTL|dbeFV_DOLLAR|btnGraphB>btnGraphBClick'&B."},
    {u"50",
     u"pnl:pnlG50|dbeFV50A|dbeFV50B|dbeFV50B1|dbeFV50B_2|dbeFV50C|dbeFV50C_1|dbeFV50C_2|dbeFV50D|dbeFV50D_1|"
     u"dbeFV50D_2|memo:dbeFV50MHC!Enter=dbeFV50MHCEnter|dbeG508A|dbeG508ABR|dbeG508C|dbeG508CN|dbeG508CS|"
     u"dbeG508D|dbeG508E|dbeG50CTRY|dbeG50CTRYN|memo:dbeG506A|dbeG506B|dbeG506BN|dbeG506D|"
     u"abtnFV50A#5>abtnGR14Click|abtnFV50C_2#3>abtnGRA_RubBClick|abtnFV50D_2#4>abtnGRA_RubBClick|abtnG508A|"
     u"abtnG508D|abtnG50CTRY|abtnG506B|abtnG506D"},
    {u"C", u"dbeFVCA|dbeFVCB|dbeFVCC|dbeFVCD|dbeFVCE|dbeFVCF|dbeFVCG"},
    {u"53",
     u"dbeFV53A|dbeFV53B|dbeFV53SMOB|dbeFV53C|dbeFV53D|dbeFV534|abtnFV53#8>dbeFV18Enter"},
};

using TDclMenuRow = TBoxMenuRow;

const TDclMenuRow kDclMainMenu[] = {
    {u"mnuSys{", u"=", 0, u"mnuSysClick"},
    {u"mnuDocMan", u"Создать на базе ГТД...", 0, u"mnuDocManClick"},
    {u"N13", u"Внести в книгу операций", 0, u"N13Click"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"N471{", u"Расчет 47 графы", 0, nullptr},
    {u"mnuGraph47Calc", u"Текущий товар", 0, u"abtnGR47Click"},
    {u"mnuGraph47CalcAll", u"Все товары", 0, u"mnu47AllClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph47RANG", u"47 - Варианты ставок", 0, u"abtnRANGClick"},
    {u"mnuGraphRangAll", u"Перечитать ставки для ВСЕХ товаров", 0, u"mnuGraphRangAllClick"},
    {u"mnuGraphBCalc", u"B - рассчитать", 0, u"abtnGRBClick"},
    {u"mnuPlat", u"Платежные документы", 0, u"mnuPlatClick"},
    {u"mnuTamCost", u"Расчет таможенной стоимости", 0, u"mnuTamCostClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGood{", u"Товар", 0, nullptr},
    {u"mnuGoodGoto", u"Перейти к ...", 0, u"mnuGoodGotoClick"},
    {u"mnuGoodDel{", u"Удалить", 0, nullptr},
    {u"mnuGoodDelCurrent", u"Текущий", 0, u"mnuGoodDelCurrentClick"},
    {u"mnuGoodDelNumber", u"По номеру ...", 0, u"mnuGoodDelNumberClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGoodIns{", u"Вставить", 0, nullptr},
    {u"mnuGoodInsNew", u"После всех", 0, u"mnuGoodInsNewClick"},
    {u"mnuGoodInsBefore", u"Перед текущим", 0, u"mnuGoodInsBeforeClick"},
    {u"mnuGoodInsNumber", u"По номеру", 0, u"mnuGoodInsNumberClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGoodDouble", u"Дублировать", 0, u"mnuGoodDoubleClick"},
    {u"mnuGoodInsOther", u"Из другой декларации", 0, u"mnuGoodInsOtherClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuBack{", u"Оборот", 0, u"mnuBackClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuStalvek0{", u"Сталвек", 0, nullptr},
    {u"mnuStalvek1", u"Импорт из SP...", 1, u"mnuStalvekClick"},
    {u"mnuStalvek2", u"Импорт из PROM", 2, u"mnuStalvekClick"},
    {u"}", nullptr, 0, nullptr},
};

const TDclMenuRow kDclPopups[] = {
    {u"mnuGraph47{", u"", 0, nullptr},
    {u"mnu47Current", u"Текущий товар", 0, u"abtnGR47Click"},
    {u"mnu47All", u"Все товары ГТД", 0, u"mnu47AllClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraphB{", u"", 0, nullptr},
    {u"mnuPopupGraphB", u"Рассчитать графу", 0, u"mnuPopupGraphBClick"},
    {u"N7", u"Привязка П/П", 0, u"mnuPlatClick"},
    {u"N8", u"-", 0, nullptr},
    {u"mnuGrBVal", u"Все сборы в валюту", 1, u"abtnGRBClick"},
    {u"mnuGrBRub", u"Все сборы в рубли", 2, u"abtnGRBClick"},
    {u"mnuGrBRubVal", u"Сборы в рублях и валюте", 3, u"abtnGRBClick"},
    {u"mnuGrBAllRub", u"Все в рублях, кр. 11 вида", 4, u"abtnGRBClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuBackList{", u"", 0, nullptr},
    {u"mnuG18", u"Графа 18", 0, u"OnBackClick"},
    {u"mnuG21", u"Графа 21", 1, u"OnBackClick"},
    {u"mnuG29", u"Графа 29", 2, u"OnBackClick"},
    {u"mnuG31Car", u"Графа 31 (автомобили)", 3, u"OnBackClick"},
    {u"mnuG31Cont", u"Графа 31 (№№ контейнеров)", 4, u"OnBackClick"},
    {u"mnuG31Good", u"Графа 31 (названия товаров)", 5, u"OnBackClick"},
    {u"mnuG40", u"Графа 40", 6, u"OnBackClick"},
    {u"mnuG44", u"Графа 44", 7, u"OnBackClick"},
    {u"mnuG53", u"Графа 53", 8, u"OnBackClick"},
    {u"mnuG33_549", u"Графа 33 соотв. товаров по ГТД и ДКД", 9, u"OnBackClick"},
    {u"mnuG50MHC", u"Графа 50 (Обязательство перевозчика)", 14, u"OnBackClick"},
    {u"mnuDInfo", u"Дополнительная информация (файл DCLDINFO)", 15, u"OnBackClick"},
    {u"mnuDDTEC", u"Соотв. представл. док-тов ДКД/МДП (файл DCLDDTEC)", 16, u"OnBackClick"},
    {u"}", nullptr, 0, nullptr},
    {u"PopupErr{", u"", 0, nullptr},
    {u"mnuVerno", u"Исправить ошибку", 0, u"btnVernoClick"},
    {u"mnuGoTo", u"Перейти к графе", 0, u"btnGoToClick"},
    {u"}", nullptr, 0, nullptr},
    {u"popFV31DESC{", u"", 0, nullptr},
    {u"mnuDescFromTnved", u"Описание из ТН ВЭД", 0, u"mnuDescFromTnvedClick"},
    {u"mnuPK888", u"Учет ПК888", 0, u"mnuPK888Click"},
    {u"mnuDescFromAvto", u"Описание из оборота АВТО", 0, u"mnuDescFromAvtoClick"},
    {u"mnuEditBack", u"Редактирование оборота", 0, u"mnuEditBackClick"},
    {u"mnuChangeFont", u"Изменить шрифт", 0, u"mnuChangeFontClick"},
    {u"}", nullptr, 0, nullptr},
    {u"mnuSaveAs{", u"", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

const char16_t* const kErrorsFieldLines[] = {
    u"ERR_LEVEL|Уровень|7|", u"TOVAR|№ товара|8|", u"GRAFA|Графа|5|",
    u"FIELD|Поле|8|",        u"NAME|Описание ошибки|56|", u"VERNO|Верное значение|80|",
};

const char16_t* const kBox43Choices[] = {u"- 0 -", u"- 1 -", u"- 2 -", u"- 3 -", u"- 4 -", u"- 5 -", u"- 6 -"};

}  // namespace

void TFormDclView::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(u"MainMenu"_s);
    layout->setMenuBar(menu);
    auto* speedBar = new QToolBar(this);
    speedBar->setObjectName(u"SpeedBar"_s);
    layout->addWidget(speedBar);
    // The test button and its edits take part in nothing.
    for (const auto& [name, text] : {std::pair{u"E1"_s, u"1"_s}, std::pair{u"E2"_s, u"50"_s}}) {
        auto* edit = new QLabel(text, speedBar);
        edit->setObjectName(name);
        edit->hide();
    }
    auto* testButton = new QPushButton(u"Button1"_s, speedBar);
    testButton->setObjectName(u"Button1"_s);
    testButton->hide();

    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(u"OvcNotebook"_s);
    layout->addWidget(notebook, 1);

    const TBoxPageRows pages[] = {{u"Общ. св. (гр 1-30, A)", kDclPage1, std::size(kDclPage1)},
                                  {u"Товар (гр 31-49)", kDclPage2, std::size(kDclPage2)},
                                  {u"Гр 50-54, B, C, Д", kDclPage3, std::size(kDclPage3)}};
    TBoxPageBuilder builder(this, [this](const QString& h, const TDclEvent& e) { RunHandler(h, e); });
    builder.ClickFilter = this;
    builder.BuildPages(notebook, pages, std::size(pages));
    handlerNames_.append(builder.HandlerNames());

    buildErrorsPanel();
    layout->addWidget(spltErrors);
    layout->addWidget(pnlErrors);
    layout->addWidget(FStatusBar);
    buildMenus();

    const auto holder = [this](const QString& name, const QStringList& lines) {
        auto* h = new TStrHolder(this);
        h->setObjectName(name);
        h->SetStrings(lines);
        return h;
    };
    StrHolder = holder(u"StrHolder"_s, {});
    QStringList kts;
    for (const char16_t* c : kBox43Choices)
        kts << QString::fromUtf16(c);
    holder(u"StrHolderKTS"_s, kts);
    QStringList fields;
    for (const char16_t* c : kErrorsFieldLines)
        fields << QString::fromUtf16(c);
    strErrorsFields = holder(u"strErrorsFields"_s, fields);
    holder(u"slPnlHeights"_s, {});
    holder(u"StrHolder_old"_s, {});
    for (const char* name : {"FormPlacement1", "BigController", "ActionList1"}) {
        auto* o = new QObject(this);
        o->setObjectName(QString::fromLatin1(name));
    }
}

void TFormDclView::buildMenus() {
    auto* bar = findChild<QMenuBar*>(u"MainMenu"_s);
    TBoxPageBuilder builder(this, [this](const QString& h, const TDclEvent& e) { RunHandler(h, e); });
    builder.BuildMenus(kDclMainMenu, std::size(kDclMainMenu), bar);
    builder.BuildMenus(kDclPopups, std::size(kDclPopups), nullptr);
    handlerNames_.append(builder.HandlerNames());
    if (auto* g47 = findChild<QPushButton*>(u"btnGR47"_s))
        g47->setMenu(findChild<QMenu*>(u"mnuGraph47"_s));
    mnuVerno = action(u"mnuVerno"_s);
    mnuGoTo = action(u"mnuGoTo"_s);
}

void TFormDclView::buildErrorsPanel() {
    spltErrors = new QFrame(this);
    spltErrors->setObjectName(u"spltErrors"_s);
    spltErrors->setFrameShape(QFrame::HLine);
    spltErrors->hide();
    pnlErrors = new QFrame(this);
    pnlErrors->setObjectName(u"pnlErrors"_s);
    pnlErrors->hide();
    auto* row = new QHBoxLayout(pnlErrors);
    grdErrors = makeErrorsGrid(pnlErrors);
    grdErrors->setObjectName(u"grdErrors"_s);
    grdErrors->setContextMenuPolicy(Qt::CustomContextMenu);
    grdErrors->hide();
    meRezultTxt = new QPlainTextEdit(pnlErrors);
    meRezultTxt->setObjectName(u"meRezultTxt"_s);
    meRezultTxt->setReadOnly(true);
    meRezultTxt->hide();
    row->addWidget(grdErrors, 1);
    row->addWidget(meRezultTxt, 1);
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    const auto button = [&](const QString& name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, pnlErrors);
        b->setObjectName(name);
        b->setToolTip(hint);
        buttons->addWidget(b);
        return b;
    };
    btnErr_Msg = button(u"btnErr_Msg"_s, u"Пояснение"_s, {});
    btnErr_Msg->setCheckable(true);
    btnErr_Msg->hide();
    btErrClose = button(u"btErrClose"_s, u"&Закрыть"_s, {});
    cbSynchronize = new QCheckBox(u"Синхронизация"_s, pnlErrors);
    cbSynchronize->setObjectName(u"cbSynchronize"_s);
    cbSynchronize->setToolTip(u"Синхронизация записей\r\nпротокола ошибок с полями\r\nдокумента."_s);
    buttons->addWidget(cbSynchronize);
    btnVerno = button(u"btnVerno"_s, u"&Исправить"_s, {});
    btnGoTo = button(u"btnGoTo"_s, u"Пере&ход"_s, u"Перейти в графу документа"_s);
    buttons->addStretch(1);
    QObject::connect(btnErr_Msg, &QAbstractButton::clicked, this, [this](bool down) { btnErr_MsgClick(down); });
    QObject::connect(btErrClose, &QAbstractButton::clicked, this, [this] { btErrCloseClick(); });
    QObject::connect(btnVerno, &QAbstractButton::clicked, this, [this] { btnVernoClick(); });
    QObject::connect(btnGoTo, &QAbstractButton::clicked, this, [this] { btnGoToClick(); });
    QObject::connect(cbSynchronize, &QAbstractButton::clicked, this, [this] { Synchronize(); });
    szErrors = new TSouz(this);
    szErrors->setObjectName(u"szErrors"_s);
    szErr_Msg = new TSouz(this);
    szErr_Msg->setObjectName(u"szErr_Msg"_s);
    szErr_Msg->setReadOnly(true);
    szErrors->SetOnDataChange([this](vcl::DataSource&, vcl::Field*) { srcErrorsDataChange(); });
    grdErrors->OnChangeCurRec = [this](TApolloGrid*, uint32_t) { srcErrorsDataChange(); };
    QObject::connect(grdErrors, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (auto* popup = findChild<QMenu*>(u"PopupErr"_s))
            popup->popup(grdErrors->mapToGlobal(at));
    });
}

QAction* TFormDclView::action(const QString& name) const {
    if (auto* a = findChild<QAction*>(name))
        return a;
    if (auto* menu = findChild<QMenu*>(name))
        return menu->menuAction();
    return nullptr;
}

void TFormDclView::setActionShown(const QString& name, bool on) {
    if (QAction* a = action(name))
        a->setVisible(on);
}

QStringList TFormDclView::HandlerNames() const {
    QStringList names = handlerNames_;
    names.removeDuplicates();
    return names;
}
