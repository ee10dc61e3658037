/*
 * Builds the settings window from a table of control descriptions, fills it from the settings, and
 * checks changed folders before anything is stored from the form. The constructor makes the
 * controls and wires the rules between them; showEvent then loads the values and the menu list.
 * Edits to four folder fields raise flags that tell ValidateChanges what to check when
 * btnWriteClick runs, and closeEvent compares the form with the settings to decide whether to ask
 * about saving. Controls are looked up by their table names throughout, and loading_ keeps
 * handlers quiet while code, not the user, changes values.
 */
#include "ui/shell/SettingsForm.h"
#include "core/ui/FormFont.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/kit/Unwired.h"

#include "core/base/ProgramPaths.h"
#include "core/data/StructureCheck.h"
#include "core/data/TableFiles.h"
#include "core/data/frmCheckStructure.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/startup/UserTablesUpdate.h"
#include "core/text/PathText.h"
#include "core/text/ResourceText.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ExtCheckBox.h"
#include "core/ui/VersionCombo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StrHolder.h"
#include "platform/widgets/SelectDir.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "ui/shell/FillOrder.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/MainFormTexts.h"

#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QFileDialog>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetrics>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The constructor sets this as the window's help context. The help button made in buildButtons
// records the same number as a literal 45, so the two have to change together.
constexpr int kSettingsHelpContext = 45;

// The base maintenance runs of the folder checks: the shared bases checked and re-indexed, the same
// copied first from another folder, and the archive bases with their backups checked and re-indexed.
constexpr unsigned kSfSharedCheck = cfCommonCopies | cfCheck | cfReindex;
constexpr unsigned kSfSharedCopy = cfCopy | kSfSharedCheck;
constexpr unsigned kSfArchiveCheck = cfDataA | cfBackups | cfCheck | cfReindex;
// Pins the combined masks at compile time. The copying run is the shared check, 104, with 128
// added by cfCopy, which makes 232. If a flag constant changes so that a sum differs, the build
// stops here instead of a different maintenance run starting.
static_assert(kSfSharedCheck == 104 && kSfSharedCopy == 232 && kSfArchiveCheck == 114);

// The window's message lines, by index.
const TStringHolder& sfMessageLines() {
    static const TStringHolder lines{
        u"Директорий не содержит нужного файла!"_s,
        u"Указанный Вами директорий не содержит файла NOMIKON32.EXE, который является программой Брайтмур - Номикон."_s,
        u"Если на момент выбора кода в документах в этом директории файл не будет найден, то выбор кода и просмотр приказов будут невозможны."_s,
        u"Клавиша \"Продолжить\" позволяет сохранить указанный Вами директорий. Клавиша \"Очистить\" - очищает поле ввода. Клавиша \"Настроить\" позволяет изменить директорий. Клавиша \"Отмена\" возвращает педыдущее значение."_s,
        u"Указанный Вами директорий не содержит файлов Архивов, которые необходимы для работы с документами. Без корректного указания данного директория невозможна корректная работа программы."_s,
        u"Клавиша \"Oк\" позволяет сохранить указанный Вами директорий"_s,
        u"Клавиша \"Настроить\" позволяет изменить директорий."_s,
        u"Клавиша \"По умолчанию\" изменит директорий архива на начальное значение."_s,
        u"Проверить(создать) базы архивов?"_s,
        u"Вы изменили каталог размещения баз архивов документов. Для корректной работы программы необходимо соответствие структур архивов внутренней структуре документов."_s,
        u"Необходимо произвести проверку и изменение баз (создание при необходимости) для обеспечения совпадения структур."_s,
        u"Клавиша \"Ok\" - выполняет проверку и изменение структур, клавиша \"Отмена\" оставляет базы с неизмененной структурой."_s,
        u"Измененилась версия VEZ AR."_s,
        u"Измененилась версия ДОСТАВКА-Т."_s,
        u"При конверитровании в каталог, где уже есть файлы электронной копии старых версий возможно несовпадение структур баз. Поэтому рекомендуется при конвертировании перезаписывать файлы электронной копии."_s,
        u"Вами не указан файл, который является программой Брайтмур - \"Веритон\"."_s,
        u"Клавиша \"Oк\" позволяет сохранить указанный Вами директорий, Клавиша \"Очистить\" - очищает поле ввода, Клавиша \"Отмена\" позволяет изменить директорий."_s,
        u"Проверить структуру общих баз?"_s,
        u"Вы изменили каталог размещения баз общих справочников. Для корректной работы программы необходимо соответствие структур баз версии программы."_s,
        u"Рекомендуем произвести проверку и изменение (при необходимости) или создание баз для обеспечения корректной работы программы."_s,
        u"Клавиша \"Ok\" - выполняет проверку и изменение структур."_s,
        u"Клавиша \"Отмена\" оставляет базы с неизмененной структурой."_s,
        u"Клавиша \"Копия\" позволит скопировать базы из указанного Вами каталога."_s,
        u"Создать общие базы?"_s,
        u"Вы изменили каталог размещения баз общих справочников. В указанном Вами каталоге базы справочников не найдены."_s,
        u"Необходимо произвести создание баз для обеспечения корректной работы программы."_s,
        u"Клавиша \"Ok\" - выполняет создание справочников."_s,
        u"Клавиша \"Отмена\" отменит изменение каталога общих баз."_s,
        u"Клавиша \"Копия\" позволит скопировать базы из указанного Вами каталога."_s,
        u"Указанный Вами директорий не содержит файла SARVENT.DLL, необходимого для работы с ДУ."_s,
        u"Если на момент вызова функции работы с ДУ в этом директории файл не будет найден, то работа с ДУ будет невозможна."_s,
        u"Клавиша \"Продолжить\" позволяет сохранить указанный Вами директорий. Клавиша \"Очистить\" - очищает поле ввода. Клавиша \"Настроить\" позволяет изменить директорий. Клавиша \"Отмена\" возвращает педыдущее значение."_s,
    };
    return lines;
}

// A message of the window's lines: title line, lines first..last, the folder concerned shown first.
int sfFolderMessage(int titleLine, int firstLine, int lastLine, const QString& folder,
                    const QList<int>& buttons, int defaultIndex) {
    const QStringList body =
        QStringList{u"Каталог: "_s + folder} + CollectMessageLines(&sfMessageLines(), firstLine, lastLine);
    return ShowMessageFormFmt(MessageString(&sfMessageLines(), titleLine), mtConfirmation, body, buttons,
                              defaultIndex, 0, {});
}

void sfFolderError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

// A base maintenance step over a folder; a failure, or an error it raises, is reported with the folder
// and gives false.
bool sfRunFolderStep(const QString& folder, const std::function<bool()>& step) {
    // Two kinds of failure end in one message. A step that returns false gets the general reason,
    // and one that throws a std::exception gives its own text. The callers' steps restore what
    // they changed and rethrow, so the error arrives here after the old values are back.
    QString why;
    try {
        if (step())
            return true;
        why = u"проверка и изменение структуры баз не выполнены"_s;
    } catch (const std::exception& e) {
        // The message adds its own full stop after the reason, so trailing stops are cut: "Access
        // denied..." becomes "Access denied".
        why = QString::fromUtf8(e.what()).trimmed();
        while (why.endsWith(u'.'))
            why.chop(1);
    }
    sfFolderError(u"Каталог "_s + folder + u" не принят: "_s + why + u".\rНастройки не сохранены."_s);
    return false;
}


// The kind decides which widget buildPages makes and how many. Most rows give one widget, Radios
// gives a button per item, and To54 gives two lists with four buttons between them. Version is a
// combo that also accepts text outside its items. A new kind needs its own case in the switch of
// buildPages.
enum class SfKind {
    Check, Combo, Version, Dir, File, Font, Picture, Number, Date, RadioGroup, Radios, To54, Button, Label,
    Panel,     // the controls up to the next PanelEnd sit on a panel of this name
    PanelEnd,
};

// One control of a page: its kind, name, caption (for a labelled control the label above it), items
// ("|"-separated; for picture fields the picture) and the description list shown for it. A label stands
// alone (a group's caption); a panel holds the controls listed up to its end.
struct SfControlSpec {
    // Index into sfPageTitles, from 0 to 8 with the present nine titles. buildPages uses it
    // without a range check, so a row for a new page needs its title added first.
    int page;
    SfKind kind;
    // Becomes the component name and so the key by which the rest of the window finds the control.
    // For Radios and To54 it is only the stem, to which buildPages adds a number or From and To.
    const char16_t* name;
    const char16_t* caption;
    const char16_t* items;
    // A positive number selects a description list, and 0 leaves the control with its hint, if it
    // has one. With -1 DescriptionOf gives no text, even when a hint is set.
    int help;
};

// The order of the titles is the order of the tabs and must agree with the page numbers in
// sfControls. The ampersand marks the letter that opens the tab from the keyboard.
const QStringList& sfPageTitles() {
    static const QStringList titles{u"&Системные"_s,  u"&ГТД 47 и B"_s, u"ГТД &др."_s,
                                    u"Доку&менты"_s,  u"&Конвертер"_s,  u"&Печать"_s,
                                    u"П&риложения"_s, u"&Брокер"_s,     u"Разное"_s};
    return titles;
}

// clang-format off
const SfControlSpec sfControls[] = {
    {0, SfKind::Panel, u"pnlSetMenu", u"", u"", 0},
    {0, SfKind::Combo, u"setMenuSetup", u"", u"", 74},
    {0, SfKind::Button, u"btnSetupMenu", u"Настроить", u"", 75},
    {0, SfKind::Check, u"setQZV", u" Кнопки в стиле программы-декларанта", u"", 76},
    {0, SfKind::PanelEnd, u"", u"", u"", 0},
    {0, SfKind::Check, u"setAutoSave", u" Сохранять файлы", u"", 45},
    {0, SfKind::Combo, u"setAutoSaveTime", u"", u"каждые 3 мин.|каждые 6 мин.|каждые 10 мин.|каждые 20 мин.|каждые 30 мин.|каждые 40 мин.|каждые 50 мин.|каждые 60 мин.", 46},
    {0, SfKind::Dir, u"setArchDir", u"Каталог, содержащий архивы документов", u"", 48},
    {0, SfKind::Font, u"setAplFont", u"Шрифт всего приложения", u"", 49},
    {0, SfKind::Font, u"setFixedFont", u"Моноширинный шрифт", u"", 49},
    {0, SfKind::Check, u"setUseUK", u" Используется удаленный контроль", u"", 65},
    {0, SfKind::Button, u"btnRemoteSet", u"Настроить коммуникации", u"", 66},
    {0, SfKind::Panel, u"pnlSetVRTN", u"", u"", 0},
    {0, SfKind::Check, u"setUseVRTN", u" Используется ПП \"Веритон\"", u"", 87},
    {0, SfKind::File, u"setVRTNPath", u"Путь и имя файла ПП \"Веритон\"", u"", 88},
    {0, SfKind::PanelEnd, u"", u"", u"", 0},
    {0, SfKind::Dir, u"setSharedDir", u"Каталог общих файлов", u"", 20},
    {0, SfKind::Check, u"ClrConfirmations", u" Очистить признаки диалогов \"Больше не спрашивать\"", u"", 0},

    {1, SfKind::Label, u"", u"Особенности заполнения 47 графы", u"", 0},
    {1, SfKind::Check, u"setInclUN", u" Всегда не включать УН - пошлину в основу начисления НДС", u"", 9},
    {1, SfKind::Check, u"setFillNDS", u" Заполнять 47 графу - НДС при освобождениях", u"", 10},
    {1, SfKind::Check, u"setUN47on52", u" Производить условное начисление в 47 графе при 52 режиме", u"", 13},
    {1, SfKind::Check, u"setUN47on74", u" Производить условное начисление в 47 графе при 74 режиме", u"", 13},
    {1, SfKind::Label, u"", u"Особенности заполнения графы В", u"", 0},
    {1, SfKind::Check, u"setSubGarant", u" Cуммы гарантий вычитаются из суммы платежа", u"", 16},
    {1, SfKind::Combo, u"setStavType", u"Вид ставки в 47-й графе", u"Развернутый <тыс.руб за л 100% спирта>|Обычный <Т.Р/Л 100%>|Сжатый <Т.РУБ>", 69},
    {1, SfKind::Combo, u"setUNinB", u"Заполнять в графе В при УН:", u"ОО русской раскладки клавиатуры|OO латинской раскладки клавиатуры|00 два нуля|не заполнять", 69},
    {1, SfKind::Check, u"setKlirVal", u" Ставка 0.15% в рублях при использовании клиринговой валюты", u"", 82},
    {1, SfKind::Check, u"setAllwaysReload", u" Всегда перечитывать ставки из базы", u"", 41},
    {1, SfKind::Check, u"setBStoreRubKurs", u" Заносить курс рубля (единицу) в графе В внешнего формата ГТД", u"", 54},
    {1, SfKind::Check, u"setFillTaxUNExp", u" Заполнять в 47 гр. УН пошлину при вывозе в пределах тамож. союза", u"", 57},
    {1, SfKind::Check, u"setTime31", u" Расчет 31 режима с учетом времени ввоза/вывоза", u"", 12},

    {2, SfKind::Label, u"", u"Особенности заполнения", u"", 0},
    {2, SfKind::Check, u"setAmountKurs", u"Курс валюты в 23 гр.- за 100 ит.лир", u"", 23},
    {2, SfKind::Check, u"setFillSmGraph", u"Заполнять в формате \"СМ.ГРАФУ\"", u"", 24},
    {2, SfKind::Check, u"setAutoFill", u"Авт-кий перенос 35->38 и 42->45 граф", u"", 25},
    {2, SfKind::Combo, u"setFill16as", u"Если в 34 графе везде \"000\"", u"НЕИЗВЕСТНА|НЕИЗВЕСТНЫЕ", 26},
    {2, SfKind::Label, u"", u"в 16 гр.", u"", 0},
    {2, SfKind::Check, u"setCopyNTransTo53", u"№№ транспортных ср-в в 53-й графе", u"", 40},
    {2, SfKind::Label, u"", u"Особенности доступа в графы", u"", 0},
    {2, SfKind::Combo, u"setFill6", u"Заполнение графы 6", u"учет количества мест|учет контейн. перевозок|заполняется пользов-м", 21},
    {2, SfKind::Check, u"setOpenC", u"Графа С открыта", u"", 18},
    {2, SfKind::Check, u"setOpen43", u"Заполнять графу 43", u"", 19},
    {2, SfKind::Check, u"setOpenND", u"Графа 7 открыта", u"", 3},
    {2, SfKind::Label, u"", u" Особенности нумерации листов документов ", u"", 0},
    {2, SfKind::Version, u"setFirstListDts", u"        Номер первого добавочного листа ДТС ", u"0|1|2", 89},
    {2, SfKind::Check, u"setFirstListInG3", u"Учитывать основной лист в гр. 3/1 ГТД, КТС", u"", 86},
    {2, SfKind::Check, u"setFill3", u"Заполнять гр.3 ГТД, КТС если один товар", u"", 22},
    {2, SfKind::Label, u"", u" Коды валют ", u"", 0},
    {2, SfKind::Check, u"setPK1021", u"Код валюты DEM - 276", u"", 92},
    {2, SfKind::Combo, u"setRubCodeKind", u"Способ кодировки рубля", u"Везде 810|Везде 643|Везде 643 кроме Гр. В|643 только в гр. 22 и 44|По письму Поволжского ТУ № 07-12/4161 от 05.04.01.", 1},
    {2, SfKind::Check, u"setRoundMicro", u"Округлять значения < 0.5 до единицы", u"", 51},
    {2, SfKind::Check, u"setGTDMemoLimit", u"Ограничение размеров МЕМО-полей", u"", 53},
    {2, SfKind::Number, u"setMrot", u" Минимальный оклад на данный момент ", u"#######,##", 5},
    {2, SfKind::Check, u"setFullCopyAvto", u"Полный перенос данных АВТО", u"", 84},
    {2, SfKind::Check, u"setVisualEffects", u"\"Расширяющиеся\" панели", u"", 0},

    {3, SfKind::Check, u"setSaveInDict", u" Автоматически сохранять данные в справочниках", u"", 61},
    {3, SfKind::Label, u"", u"Настроить заполнение ...", u"", 0},
    {3, SfKind::Button, u"btnVGTD", u"Граф временной декларации", u"", 27},
    {3, SfKind::Button, u"btnOpis", u"Описи документов", u"", 77},
    {3, SfKind::Button, u"btnSTF", u"Граф стат. формы", u"", 27},
    {3, SfKind::Check, u"setFirmThrough", u" В реквизитах организации заполнять наименование в две строки", u"", 78},
    {3, SfKind::Check, u"setUseOrder", u" Использовать менеджер документов", u"", 79},
    {3, SfKind::Check, u"setKTSDifVal", u" в КТС разница в валюте контракта.", u"", 63},
    {3, SfKind::Check, u"setUpperCase", u" заполнять графы документов В ВЕРХНЕМ РЕГИСТРЕ", u"", 81},
    {3, SfKind::Label, u"", u" Архивирование документов ", u"", 0},
    {3, SfKind::Check, u"setBackArchUse", u"Используется сервис архивации документов", u"", 17},
    {3, SfKind::Check, u"setBackAutoBack", u"Автоматическая архивация при удалении документов", u"", 28},
    {3, SfKind::Radios, u"setBackDirNameKind", u"Имя каталога для архива:", u"Задавать вручную|Формировать автоматически", 29},
    {3, SfKind::Check, u"setViewBlueHint", u"Использовать \"постоянную\" подсказку у редактируемого поля", u"", 0},

    {4, SfKind::Check, u"setConvSmGraph", u" Переносить в формате \"СМ.ГРАФУ\"", u"", 31},
    {4, SfKind::Check, u"setConvBarter", u" Конвертировать дату паспорта бартерной сделки в поле G282D", u"", 32},
    {4, SfKind::Check, u"setConvTel", u" Конвертировать телефон в адресе 2 и 8 граф", u"", 33},
    {4, SfKind::To54, u"setTo54", u"", u"1 - Наим. организации-декларанта|2 - Город|3 - Адрес|4 - ФИО|5 - Телефон", 35},
    {4, SfKind::Picture, u"setNDMask", u"Маска формирования номера ГТД", u"99999999/999999", 67},
    {4, SfKind::Version, u"setVerDostT", u"... АРМа \"ДОСТАВКА-Т\"", u"5.0 от 13.02.2003|5.01 от 04.03.2003|5.1 от 28.08.2003|1.0 от 01.01.2004|1.2 с 01.09.2004", 6},
    {4, SfKind::Version, u"setVerDizOv", u"Версия VEZ AR", u"01.00.00 от 01.01.2004|01.01.00 от 18.02.2004|01.02.01 от 01.09.2004|01.03.00 от 20.10.2004|02.00.11 от 23.06.2010", 7},
    {4, SfKind::Combo, u"setCreaPass", u"", u"НЕ СОЗДАВАТЬ|СОЗДАВАТЬ \"PASPORT.DBF\" (VEZ AR)|СОЗДАВАТЬ \"KONTR.DBF\" (Пулковская таможня)", 34},
    {4, SfKind::Check, u"setHDFirmLikeBelg", u" Конвертировать атрибуты головной организации по правилам АРМа ТИ", u"", 4},
    {4, SfKind::Version, u"setVerVyvoz", u"...АРМа \"Вывоз по ГТД\"", u"2.0 от 31.10.2002|2.0 от 02.12.2002|2.0 от 04.03.2003|2.1 от 28.04.2003|3.0 от 06.01.2004|3.2 от 11.10.2004", 52},
    {4, SfKind::Check, u"setRecast32_Exe", u"Использовать 32-разрядный конвертер", u"", 0},

    {5, SfKind::Label, u"", u" ГТД ", u"", 0},
    {5, SfKind::Check, u"setPrnt40DUDate8", u" Печать даты в номере ДУ (гр.40) в 8 символов", u"", 55},
    {5, SfKind::Label, u"", u"Графа 47", u"", 0},
    {5, SfKind::Check, u"setPrintNms47", u" Печатать наименования валют в графе 47", u"", 36},
    {5, SfKind::Label, u"", u" ДКД, КТС ", u"", 0},
    {5, SfKind::Check, u"setPrintZeros", u" Cтавить нули при печати ДТС", u"", 37},
    {5, SfKind::Check, u"setPrintSumma", u" Печатать сумму на дополнительных листах ГТД с учетом УН", u"", 38},
    {5, SfKind::Check, u"setPrintG", u" В Графе Г на доп.листах ДТС-1 - сумма по 3 - м товарам", u"", 39},
    {5, SfKind::Check, u"setPrintKts31Nums", u" Печать номеров частей 31-й графы КТС", u"", 50},
    {5, SfKind::Combo, u"setStavIn31", u"Ставки налогов в ГТД в 31 режиме", u"Суммарная ставка, например,\"18%\"|В виде произведения кол-ва месяцев на 3 %  (\"6x3%\")|В виде пр-я ставки налога на 3 % и на кол-во месяцев (\"10%x3%x6\"')", 44},
    {5, SfKind::Check, u"setPrintGr7", u" Не выводить на печать графу 7", u"", 68},
    {5, SfKind::Check, u"setZeroAfter", u" Печатать незначащие нули в ГТД", u"", 70},
    {5, SfKind::Check, u"setPrintTotal", u" Печатать сумму платежей под графой 47 ГТД", u"", 80},
    {5, SfKind::Check, u"setPrint44SubZero", u" Печатать \"0\" для нулевых подстрок графы 44", u"", 83},
    {5, SfKind::Picture, u"setPrint44Delim", u"Разделитель: ", u"X", 30},
    {5, SfKind::Label, u"", u" Опись документов ", u"", 0},
    {5, SfKind::Check, u"setOpisPackMode", u" Упаковывать при печати одинаковые документы в одну строку", u"", 56},
    {5, SfKind::Check, u"setPrtOpisRazd", u" Печатать заголовки разделов описи даже при отсутствии документов", u"", 56},
    {5, SfKind::RadioGroup, u"setOpisCodeMode", u" Способ печати кода документа ", u"Не печатать графу|Печатать пустую графу|Печатать \"информативные\" коды|Печатать все коды", 62},
    {5, SfKind::Label, u"", u"Графа 44", u"", 0},
    {5, SfKind::Check, u"setCompactG44", u"Сжатие лиц. стороны гр. 44", u"", 15},
    {5, SfKind::Check, u"setPt44FldsFromBack", u"Использовать настройку печати полей оборота при переносе на ЛС", u"", 64},
    {5, SfKind::Radios, u"setSummToLic44", u"Переносить сумму контракта на лицевую сторону 44 графы в виде: ", u"На сумму <nnn> USD|<nnn> USD|Не переносить", 11},
    {5, SfKind::Check, u"setCompact50", u"Сжатие лицевой стороны гр. 50 (данные о налоговых органах)", u"", 8},
    {5, SfKind::Radios, u"setDocCodePrintMode", u" Печать кода документа: ", u"Не печатать|Только для строки 6.0|Печатать всегда", 0},

    {6, SfKind::Label, u"", u" Информационно-справочная система Номикон ", u"", 0},
    {6, SfKind::Check, u"setUseTNVED", u" Использовать установленную программу ТН ВЭД", u"", 71},
    {6, SfKind::Dir, u"setTnVedDir", u"Каталог содержащий установленный ТН ВЭД", u"", 47},
    {6, SfKind::Check, u"setTNVEDUser", u" Используются многопользовательские возможности ТН ВЭД", u"", 72},
    {6, SfKind::Dir, u"setTNVEDUserDir", u"Пользовательский каталог запуска ТН ВЭД", u"", 73},
    {6, SfKind::Check, u"setTNVEDPrikOnly", u" Использовать ТН ВЭД только для просмотра приказов", u"", 71},
    {6, SfKind::Label, u"", u" АРМ диспетчера СВХ <<Sarvent>> ", u"", 0},
    {6, SfKind::Check, u"setUseSarvent", u" Использовать установленную программу <<Sarvent>>", u"", 58},
    {6, SfKind::Dir, u"setSarventDir", u"Каталог содержащий установленный АРМ <<Sarvent>>", u"", 59},

    {7, SfKind::Check, u"setBROCKER_USE", u" разрешить функции брокера", u"", 85},
    {7, SfKind::Picture, u"setBROCKER_NLic", u"№ Свидетельства о включении в Реестр таможенных брокеров / Лицензии / копии Лицензии таможенного брокера", u"XXXXXXXXXXXXXX", 67},
    {7, SfKind::Date, u"setBROCKER_DLic", u"от", u"", -1},

    {8, SfKind::Check, u"SetUseNetWork", u"Используется работа с сетевым архивом", u"", 65},
};
// clang-format on

// The hints of the controls whose description is their hint (help list 0).
const QHash<QString, QString>& sfHints() {
    static const QHash<QString, QString> hints{
        {u"ClrConfirmations"_s,
         u"<p>При выходе из окна настроек будут <b>снова заданы</b> все вопросы, в которых было отмечено "
         u"\"Больше не спрашивать\".</p>"_s},
        {u"setVisualEffects"_s,
         u"Панели плавно расширяются, когда графа не помещается на экране."_s},
        {u"setViewBlueHint"_s,
         u"<p>У редактируемого поля показывается <b>постоянная</b> подсказка.</p>"_s},
        {u"setRecast32_Exe"_s,
         u"<p>32-разрядный конвертер работает эффективнее и не требует особых настроек старых программ, "
         u"но на некоторых конфигурациях системы может не работать.</p><p>Если конвертирование во "
         u"внешний формат не выполняется, <b>отключите</b> этот флажок.</p>"_s},
        {u"setDocCodePrintMode"_s, u"Выберите режим печати 4-хзначного кода вида документа в 44-й графе:"_s},
    };
    return hints;
}

// Wrapping lets a long caption take several lines instead of forcing the page wider than the
// window.
QLabel* sfLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TfrmSettings::TfrmSettings(QWidget* parent) : TGetForm(parent), pageTitles_(sfPageTitles()) {
    setObjectName(u"frmSettings"_s);
    setWindowTitle(u"АРМ ТАЛВИР   Настройки "_s);
    SetHelpContext(kSettingsHelpContext);
    // The window, its notebook and the description take the application font (the number mask keeps
    // its fixed-pitch one).
    ApplyAppFont(this);
    // The order matters. buildPages creates the layout and the controls, buildButtons adds its
    // panel to that layout, and wireRules connects controls that must already exist. The event
    // filters come last, because they are chosen by the tags and hints set on the way.
    buildPages();
    buildButtons();
    wireRules();
    // Every control explains itself in the description panel when it gets the focus or the mouse.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != description_ && (vcl::tag(w) > 0 || !w->toolTip().isEmpty()))
            w->installEventFilter(this);
    // The long-term archive works only for a program run from its work folder.
    archivingLocked_ = ProgramDir.compare(WorkDir, Qt::CaseInsensitive) != 0;
    // The flag does more than disable the controls here. The setBackArchUse handler and
    // FillFromSettings test it too, otherwise loading a ticked setBackArchUse would enable its
    // followers again.
    if (archivingLocked_)
        for (const QString& name : {u"setBackArchUse"_s, u"setBackAutoBack"_s, u"setBackDirNameKind1"_s,
                                    u"setBackDirNameKind2"_s})
            Control(name)->setEnabled(false);
}

// The cast gives nullptr for a component that is not a widget. Many callers use the result without
// a test, so renaming a control in sfControls means changing the strings that look it up as well.
QWidget* TfrmSettings::Control(const QString& name) const {
    return qobject_cast<QWidget*>(vcl::findComponent(this, name));
}

// Goes through sfControls once and appends each control to the end of its page or open panel, so
// the order of the rows is the order on the screen. The finished controls get their tag and hint
// in one place after the switch. The history buttons are fitted last, because they rearrange
// controls already laid out.
void TfrmSettings::buildPages() {
    auto* layout = new QVBoxLayout(this);
    notebook_ = vcl::create<QTabWidget>(this, this, u"setNotebook"_s);
    layout->addWidget(notebook_, 1);
    // Holds the layouts in tab order, so that a row's page number can be used as the index.
    std::vector<QVBoxLayout*> pages;
    for (const QString& title : pageTitles_) {
        auto* scroll = new QScrollArea(notebook_);
        scroll->setWidgetResizable(true);
        auto* box = new QWidget(scroll);
        pages.push_back(new QVBoxLayout(box));
        scroll->setWidget(box);
        notebook_->addTab(scroll, title);
    }
    // A page turned to shows from its top.
    connect(notebook_, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* scroll = qobject_cast<QScrollArea*>(notebook_->widget(index)))
            scroll->verticalScrollBar()->setValue(0);
    });
    // The layout of the open panel, or nullptr when controls go straight to the page. There is one
    // variable and no stack, so panels cannot be nested: a second Panel row would replace the
    // first, and the next PanelEnd would close both.
    QVBoxLayout* panel = nullptr;
    for (const SfControlSpec& spec : sfControls) {
        if (spec.kind == SfKind::PanelEnd) {
            panel = nullptr;
            continue;
        }
        QVBoxLayout* pageLayout = pages[static_cast<size_t>(spec.page)];
        if (spec.kind == SfKind::Panel) {
            // The frame is placed on the page at once and filled by the rows that follow. The
            // continue below skips the common ending, so a panel gets neither a tag nor a hint.
            auto* frame = vcl::create<QFrame>(this, pageLayout->parentWidget(), QString::fromUtf16(spec.name));
            panel = new QVBoxLayout(frame);
            panel->setContentsMargins(0, 0, 0, 0);
            pageLayout->addWidget(frame);
            continue;
        }
        QVBoxLayout* page = panel ? panel : pageLayout;
        QWidget* box = page->parentWidget();
        const QString name = QString::fromUtf16(spec.name);
        const QString caption = QString::fromUtf16(spec.caption);
        // Empty parts are dropped, so a row without items gives an empty list and not one blank
        // entry. That is how setMenuSetup starts empty until BuildMenuLayouts fills it. It also
        // means that a blank choice between two bars would vanish and move the later indexes down
        // by one.
        const QStringList items = QString::fromUtf16(spec.items).split(u'|', Qt::SkipEmptyParts);
        // Check boxes, buttons and radio groups show the caption themselves; the other kinds need
        // a label above them when there is a caption. A Label row passes the next test by its kind
        // and consists of nothing but that label.
        const bool labelled = spec.kind != SfKind::Check && spec.kind != SfKind::Button &&
                              spec.kind != SfKind::RadioGroup && !caption.isEmpty();
        if (labelled || spec.kind == SfKind::Label)
            page->addWidget(sfLabel(box, caption));
        QWidget* made = nullptr;
        switch (spec.kind) {
        // The continue belongs to the loop, not to the switch, so these rows never reach the
        // common ending, where made has to point to a widget. Panel and PanelEnd were already
        // handled above and are named here to keep the switch complete.
        case SfKind::Label:
        case SfKind::Panel:
        case SfKind::PanelEnd:
            continue;
        case SfKind::Check:
            made = vcl::create<TExtCheckBox>(this, box, name);
            static_cast<TExtCheckBox*>(made)->setText(caption);
            break;
        case SfKind::Button:
            made = vcl::create<QPushButton>(this, box, name);
            static_cast<QPushButton*>(made)->setText(caption);
            break;
        case SfKind::Combo:
        case SfKind::Version: {
            auto* combo = spec.kind == SfKind::Version ? vcl::create<TVersionCombo>(this, box, name)
                                                       : vcl::create<QComboBox>(this, box, name);
            combo->addItems(items);
            // A version outside the list stays shown as it is stored, so showing it changes nothing.
            combo->setEditable(spec.kind == SfKind::Version);
            made = combo;
            break;
        }
        case SfKind::Font:
            made = vcl::create<QFontComboBox>(this, box, name);
            break;
        case SfKind::Dir:
            made = vcl::create<vcl::FolderEdit>(this, box, name);
            break;
        case SfKind::File:
        case SfKind::Date:
            made = vcl::create<QLineEdit>(this, box, name);
            break;
        case SfKind::Picture:
        case SfKind::Number: {
            // For a number the data type is set before the mask. Both kinds take the mask from the
            // first item, and value(0) gives an empty mask when the row has none.
            auto* field = vcl::create<vcl::PictureEdit>(this, box, name);
            if (spec.kind == SfKind::Number)
                field->setDataType(vcl::PictureType::Double);
            field->setPictureMask(items.value(0));
            made = field;
            break;
        }
        case SfKind::RadioGroup: {
            auto* group = vcl::create<TRadioGroup>(this, box, name);
            group->setTitle(caption);
            group->SetItems(items);
            made = group;
            break;
        }
        case SfKind::Radios: {
            // The row only holds the buttons and gets no component name. The buttons are numbered
            // from 1, so setBackDirNameKind with two items gives setBackDirNameKind1 and
            // setBackDirNameKind2, the names used by the archive rules. A third item would need
            // adding to those rules by hand.
            auto* row = new QWidget(box);
            auto* rowLayout = new QVBoxLayout(row);
            for (int i = 0; i < items.size(); ++i) {
                auto* radio = vcl::create<QRadioButton>(this, row, name + QString::number(i + 1));
                radio->setText(items.at(i));
                vcl::setTag(radio, spec.help);
                rowLayout->addWidget(radio);
            }
            made = row;
            break;
        }
        case SfKind::To54: {
            // The stem setTo54 gives the lists setTo54From and setTo54To. The left list holds what
            // can still be chosen and the right one what has been chosen, in the order of the
            // choice. Both are also kept in members, because moveTo54 and FillFromSettings work on
            // them directly.
            auto* row = new QWidget(box);
            auto* rowLayout = new QHBoxLayout(row);
            to54From_ = vcl::create<QListWidget>(this, row, name + u"From"_s);
            to54From_->addItems(items);
            to54From_->setSelectionMode(QAbstractItemView::ExtendedSelection);
            auto* buttons = new QVBoxLayout;
            to54To_ = vcl::create<QListWidget>(this, row, name + u"To"_s);
            to54To_->setSelectionMode(QAbstractItemView::ExtendedSelection);
            const struct {
                const char16_t* name;
                const char16_t* text;
                bool right, all;
            } moves[] = {{u"IncludeBtn", u">", true, false},
                         {u"IncAllBtn", u">>", true, true},
                         {u"ExcludeBtn", u"<", false, false},
                         {u"ExcAllBtn", u"<<", false, true}};
            for (const auto& m : moves) {
                auto* b = vcl::create<QPushButton>(this, row, QString::fromUtf16(m.name));
                b->setText(QString::fromUtf16(m.text));
                // m is captured by value, because the array is local to this case and is gone when
                // a button is clicked.
                connect(b, &QPushButton::clicked, this, [this, m] { moveTo54(m.right, m.all); });
                buttons->addWidget(b);
            }
            rowLayout->addWidget(to54From_);
            rowLayout->addLayout(buttons);
            rowLayout->addWidget(to54To_);
            vcl::setTag(to54From_, spec.help);
            vcl::setTag(to54To_, spec.help);
            made = row;
            break;
        }
        }
        // For these two kinds the tag already sits on the inner buttons or lists, which are what
        // receive the focus and the mouse.
        if (spec.kind != SfKind::Radios && spec.kind != SfKind::To54)
            vcl::setTag(made, spec.help);
        // For a Radios row the hint goes to the row widget and not to its buttons, so the
        // description appears when the mouse enters the row.
        if (const QString hint = sfHints().value(name); !hint.isEmpty())
            made->setToolTip(hint);
        page->addWidget(made);
    }
    // The stretch takes up the spare height, so a short page keeps its controls together at the
    // top.
    for (QVBoxLayout* page : pages)
        page->addStretch(1);
    // The number mask is read by its columns: the fixed-pitch font of the settings.
    const QString fixed = Settings() ? Settings()->SetGlobal->FixedFont->Value.trimmed() : QString();
    // The form can be built while there are no settings. In that case, or when the stored font
    // name is blank, Courier New is used.
    vcl::findComponentAs<vcl::PictureEdit>(this, u"setNDMask"_s)
        ->setFont(QFont(fixed.isEmpty() ? u"Courier New"_s : fixed));
    // This field also has description list 67, which comes first. DescriptionOf falls back on this
    // hint when the list has no texts.
    Control(u"setBROCKER_NLic"_s)->setToolTip(u"Номер лицензии брокера"_s);
    // Has to follow the loop, because it takes finished folder edits out of their layouts and puts
    // them back with a button beside them.
    buildHistoryDropDowns();
}

// A single list widget serves both folder fields. showHistory moves it under the field whose
// button was clicked and notes the key in historyKey_, from which historyChosen and the keyboard
// handling find the field again.
void TfrmSettings::buildHistoryDropDowns() {
    // The folders chosen before: a holder the settings fill and a button beside the edit that drops
    // the list down under it.
    lbHistory_ = vcl::create<QListWidget>(this, this, u"lbHistory"_s);
    lbHistory_->hide();
    lbHistory_->installEventFilter(this);
    connect(lbHistory_, &QListWidget::itemDoubleClicked, this, [this] { historyChosen(); });
    // The key ties three components together: ArchDir gives the edit setArchDir, the holder
    // hsetArchDir and the button sbhArchDir. A further key therefore needs a folder edit of the
    // matching name in sfControls.
    for (const QString& key : {u"ArchDir"_s, u"SharedDir"_s}) {
        auto* edit = ControlAs<vcl::FolderEdit>(u"set"_s + key);
        QWidget* box = edit->parentWidget();
        auto* page = qobject_cast<QBoxLayout*>(box->layout());
        vcl::create<TStrHolder>(this, this, u"hset"_s + key);
        auto* button = vcl::create<QToolButton>(this, box, u"sbh"_s + key);
        button->setArrowType(Qt::DownArrow);
        button->setEnabled(false);
        if (page) {
            // The position is read before the edit is removed, since afterwards indexOf could no
            // longer find it. The new row goes back in at that index, which keeps the field below
            // its label.
            const int at = page->indexOf(edit);
            page->removeWidget(edit);
            auto* row = new QHBoxLayout;
            row->addWidget(edit, 1);
            row->addWidget(button);
            page->insertLayout(at, row);
        }
        connect(button, &QToolButton::clicked, this, [this, key] { showHistory(key); });
        // The inner line edit is the widget that gets the focus events, so the key is attached
        // there. eventFilter reads it on FocusOut to learn which history to update.
        edit->lineEdit()->setProperty("HistoryKey", key);
        edit->lineEdit()->installEventFilter(this);
    }
    // The check program's path is checked when the user leaves it.
    ControlAs<QLineEdit>(u"setVRTNPath"_s)->installEventFilter(this);
}

// The text goes into the history as it was typed, while RealPath is used only to see whether the
// folder exists. Blank text and folders that do not exist leave the history as it was, so
// half-typed paths do not fill it.
void TfrmSettings::historyFolderLeft(const QString& key) {
    // An existing folder the user typed goes to the top of its history.
    auto* edit = ControlAs<vcl::FolderEdit>(u"set"_s + key);
    auto* holder = vcl::findComponentAs<TStrHolder>(this, u"hset"_s + key);
    const QString folder = edit ? edit->text().trimmed() : QString();
    if (!holder || folder.isEmpty() || !QFileInfo(RealPath(folder)).isDir())
        return;
    // Starting with the folder and skipping its other spellings moves it up without a duplicate.
    // With A, B, C in the holder and b typed, the result is b, A, C.
    QStringList entries{folder};
    for (const QString& e : holder->Strings())
        if (e.compare(folder, Qt::CaseInsensitive) != 0)
            entries << e;
    // The new entry stands first, so the cut drops entries from the old end.
    while (entries.size() > THistoryString::kMaxHistory)
        entries.removeLast();
    holder->SetStrings(entries);
}

// Called when the focus leaves setVRTNPath. The result is false when the user chose to pick
// another file, whether or not one was picked. While values are loading, or with setUseVRTN off,
// nothing is asked.
bool TfrmSettings::checkProgramPathLeft() {
    auto* use = ControlAs<QAbstractButton>(u"setUseVRTN"_s);
    auto* path = ControlAs<QLineEdit>(u"setVRTNPath"_s);
    if (loading_ || !use->isChecked())
        return true;
    const QString file = path->text().trimmed();
    if (file.isEmpty()) {
        // A switch without a path has no meaning, so it is turned off. The toggle then disables
        // the path field through enableRule.
        use->setChecked(false);
        return true;
    }
    if (QFileInfo(RealPath(file)).isFile())
        return true;
    const int answer = sfFolderMessage(0, 15, 16, file, {bkOk, bkClear, bkCancel}, 0);
    // Clearing empties the field and keeps the focus in it with the switch still on. If the user
    // leaves it empty, the next focus loss takes the branch above and turns the switch off.
    // Accepting keeps the path although the file was not found.
    if (answer == mrmClear) {
        path->clear();
        path->setFocus();
    } else if (answer != rtl::mrOk) {
        // Cancel, or closing the message, leads to the file dialog, opened in the folder of the
        // rejected path. If that is cancelled too, the old text stays and is checked again when
        // the focus next leaves the field.
        path->setFocus();
        QFileDialog dialog(this, u"Укажите путь к ПП \"Веритон\""_s, QFileInfo(RealPath(file)).path());
        dialog.setOptions(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(
            {u"Выполняемые файлы (*.EXE *.BAT *.PIF *.LNK *.COM *.exe *.bat *.com)"_s, u"Все файлы (*)"_s});
        vcl::DialogRecord record;
        record.sort = u"file"_s;
        record.title = dialog.windowTitle();
        const QString chosen = vcl::execDialog(dialog, record) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                                   ? dialog.selectedFiles().first()
                                   : QString();
        if (!chosen.isEmpty())
            path->setText(StoredPath(chosen));
        return false;
    }
    return true;
}

void TfrmSettings::showHistory(const QString& key) {
    auto* holder = vcl::findComponentAs<TStrHolder>(this, u"hset"_s + key);
    auto* edit = ControlAs<vcl::FolderEdit>(u"set"_s + key);
    // An open list is left alone, so a second click neither refills nor moves it, and an empty
    // history shows nothing.
    if (!holder || lbHistory_->isVisible() || holder->Strings().isEmpty())
        return;
    historyKey_ = key;
    // The list becomes a sibling of the edit, so the edit's own coordinates can be used for its
    // geometry. Changing the parent hides a widget, which is why show comes after it.
    lbHistory_->setParent(edit->parentWidget());
    lbHistory_->clear();
    lbHistory_->addItems(holder->Strings());
    // At most six rows are shown and the rest are reached by scrolling. With three entries and a
    // font 15 pixels high, the row is 17 and the list 3 * 17 + 4 = 55 pixels high.
    const int rows = std::min<int>(6, int(holder->Strings().size()));
    const int rowHeight = lbHistory_->fontMetrics().height() + 2;
    lbHistory_->setGeometry(edit->x(), edit->y() + edit->height() - 2, edit->width(), rows * rowHeight + 4);
    // No row is current at first. Enter pressed straight away then closes the list without
    // changing the folder.
    lbHistory_->setCurrentRow(-1);
    lbHistory_->show();
    lbHistory_->raise();
    lbHistory_->setFocus();
}

// Swaps the picked entry with the text of the field, so the folder being replaced can be picked
// again. With A, B, C in the list, D in the field and B picked, the list becomes D, A, C and the
// field shows B.
void TfrmSettings::historyChosen() {
    QListWidgetItem* chosen = lbHistory_->currentItem();
    lbHistory_->hide();
    auto* holder = vcl::findComponentAs<TStrHolder>(this, u"hset"_s + historyKey_);
    auto* edit = ControlAs<vcl::FolderEdit>(u"set"_s + historyKey_);
    if (!chosen || !holder || !edit)
        return;
    const QString picked = chosen->text();
    const QString current = edit->text();
    QStringList entries;
    // Both texts are left out regardless of case: the picked one now lives in the field, and the
    // current one is put in front below.
    for (const QString& e : holder->Strings())
        if (e.compare(picked, Qt::CaseInsensitive) != 0 && e.compare(current, Qt::CaseInsensitive) != 0)
            entries << e;
    if (!current.trimmed().isEmpty())
        entries.prepend(current);
    while (entries.size() > THistoryString::kMaxHistory)
        entries.removeLast();
    holder->SetStrings(entries);
    edit->setText(picked);
    edit->setFocus();
}

QString TfrmSettings::DescriptionOf(const QWidget* control) const {
    // List N is the string table's texts N*10+1, N*10+2, ... up to the first missing one; a control
    // without one explains itself by its hint.
    const int n = vcl::tag(control);
    // List 48 starts at text 481 and goes on with 482 until an id is missing or empty.
    // Neighbouring lists start ten ids apart, so a list has to stop before it reaches the next
    // one's first text: 481 to 490 without a gap would run on into 491.
    QStringList lines;
    if (n > 0)
        for (int id = n * 10 + 1; HasResourceText(id) && !ResourceText(id).isEmpty(); ++id)
            lines << ResourceText(id);
    // With -1 the hint is not used either, so such a control has no description at all. The lines
    // are joined with an HTML break because showDescription sets them as HTML.
    if (lines.isEmpty() && n >= 0 && !control->toolTip().isEmpty())
        lines << control->toolTip();
    return lines.join(u"<br>"_s);
}

void TfrmSettings::showDescription(const QWidget* control) {
    description_->clear();
    // Remembered even when there is no text. eventFilter uses it to bring the description back
    // when the mouse moves onto the panel to scroll it.
    described_ = control;
    const QString text = DescriptionOf(control);
    if (!text.isEmpty())
        description_->setHtml(text);
    // The bar only when the lines, at the height of an "A" of the window's font, do not fit.
    const int lines = description_->document()->lineCount();
    const int letter = QFontMetrics(font()).boundingRect(u'A').height();
    // With six lines and a letter height of 12 the text counts as 72 pixels, and the bar appears
    // if the viewport is lower than that. The text is set before this, because lineCount measures
    // the document as it now stands.
    description_->setVerticalScrollBarPolicy(lines * letter > description_->viewport()->height()
                                                 ? Qt::ScrollBarAlwaysOn
                                                 : Qt::ScrollBarAlwaysOff);
}

// Keeps one control lit at a time. Its original palette waits in highlightedPalette_ and is put
// back before another control takes its place, or by clearDescription.
void TfrmSettings::highlightControl(QWidget* control) {
    // Lighting the same control twice would save the lit palette as the original, and the colour
    // could then never be taken off.
    if (control == highlighted_)
        return;
    if (highlighted_)
        highlighted_->setPalette(highlightedPalette_);
    highlighted_ = control;
    highlightedPalette_ = control->palette();
    // The description panel and buttons tagged -1 keep their colours, but they still count as the
    // highlighted control and are still described. The colour is the window's own selection
    // colour, so it follows the system theme.
    if (control != description_ && !(qobject_cast<QAbstractButton*>(control) && vcl::tag(control) == -1)) {
        QPalette active = control->palette();
        const QColor caption = palette().color(QPalette::Active, QPalette::Highlight);
        active.setColor(QPalette::WindowText, caption);
        active.setColor(QPalette::ButtonText, caption);
        control->setPalette(active);
    }
    showDescription(control);
}

// Takes off the light and empties the panel when the mouse leaves a control. described_ is kept on
// purpose of the next step: if the mouse goes on to the panel, eventFilter shows that control's
// text again.
void TfrmSettings::clearDescription() {
    if (highlighted_)
        highlighted_->setPalette(highlightedPalette_);
    highlighted_ = nullptr;
    description_->clear();
    description_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Does three jobs for the watched widgets: checks run when a folder or path field loses the focus,
// descriptions follow the focus and the mouse, and the history list gets its keyboard handling.
// Apart from the keys handled for that list, events go on to the base class, so the widgets work
// as usual.
bool TfrmSettings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (const QString key = watched->property("HistoryKey").toString(); !key.isEmpty())
            historyFolderLeft(key);
        else if (watched == Control(u"setVRTNPath"_s))
            checkProgramPathLeft();
    }
    if (watched == description_->viewport() && event->type() == QEvent::MouseMove) {
        // The text stays while the user scrolls it.
        const QWidget* last = described_;
        if (highlighted_ != description_)
            highlightControl(description_);
        if (last)
            showDescription(last);
    } else if (watched != lbHistory_ && watched != description_->viewport() && watched->isWidgetType()) {
        auto* control = static_cast<QWidget*>(watched);
        // Push buttons and memo boxes are not lit by the mouse passing over them.
        const bool mouseShy = qobject_cast<QPushButton*>(control) || qobject_cast<QTextEdit*>(control) ||
                              qobject_cast<QPlainTextEdit*>(control);
        // The focus lights any watched control, the mouse only those that are not mouse-shy. For a
        // button or memo the mouse changes the text and leaves the light where the focus put it.
        if (event->type() == QEvent::FocusIn || (event->type() == QEvent::Enter && !mouseShy))
            highlightControl(control);
        else if (event->type() == QEvent::Enter)
            showDescription(control);
        else if (event->type() == QEvent::Leave)
            clearDescription();
    }
    if (watched == lbHistory_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Both branches return true to swallow the key. Otherwise Enter or Escape could go on
            // to the dialog and press a button or close the window while the user only meant to
            // deal with the list.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lbHistory_->currentItem()) {
                historyChosen();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                lbHistory_->setCurrentRow(-1);
                lbHistory_->hide();
                // historyKey_ still names the field that opened the list, so the focus returns to
                // where the user was.
                if (QWidget* edit = Control(u"set"_s + historyKey_))
                    edit->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            lbHistory_->hide();
        }
    }
    return TGetForm::eventFilter(watched, event);
}

// Needs the window layout made by buildPages, to which the bottom panel is added. The write button
// ignores the result of btnWriteClick, since a refused write has already told the user why. The
// exit button goes through close, so that closeEvent can ask about unsaved changes.
void TfrmSettings::buildButtons() {
    auto* bottom = new QWidget(this);
    bottom->setObjectName(u"pnlMemDescript"_s);
    auto* row = new QHBoxLayout(bottom);
    description_ = vcl::create<QTextEdit>(this, bottom, u"memDescription"_s);
    description_->setReadOnly(true);
    description_->setMaximumHeight(90);
    // Without tracking, a widget gets mouse moves only while a button is held. A text edit
    // receives them in its viewport, so the filter is installed there and not on the edit itself.
    description_->viewport()->setMouseTracking(true);
    description_->viewport()->installEventFilter(this);
    row->addWidget(description_, 1);
    auto* buttons = new QVBoxLayout;
    auto* write = vcl::create<QPushButton>(this, bottom, u"btnWrite"_s);
    write->setText(u"&Записать"_s);
    auto* exit = vcl::create<QPushButton>(this, bottom, u"btnClose"_s);
    exit->setText(u"&Выход"_s);
    auto* help = vcl::create<QPushButton>(this, bottom, u"btnHelp"_s);
    help->setText(u"Помощь"_s);
    buttons->addWidget(write);
    buttons->addWidget(exit);
    buttons->addWidget(help);
    connect(help, &QPushButton::clicked, this, [] { RecordHelpRequest(45); });
    row->addLayout(buttons);
    layout()->addWidget(bottom);
    connect(write, &QPushButton::clicked, this, [this] { btnWriteClick(); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

// Changes only whether the followers can be used. Their values stay, so turning the master off and
// on again loses nothing. Follower names that are not found are skipped, but the master has to
// exist.
void TfrmSettings::enableRule(const QString& master, const QStringList& followers) {
    auto* box = ControlAs<QAbstractButton>(master);
    for (const QString& name : followers)
        if (QWidget* w = Control(name))
            w->setEnabled(box->isChecked());
}

// The folder, setTNVEDUser and setTNVEDPrikOnly depend on setUseTNVED, and the user folder depends
// on two switches at once. Turning setUseTNVED off also unticks setTNVEDPrikOnly, while
// setTNVEDUser keeps its tick and counts again once the main switch is back on.
void TfrmSettings::enableClassifierControls(bool openDialogWhenBlank) {
    auto* use = ControlAs<QAbstractButton>(u"setUseTNVED"_s);
    auto* user = ControlAs<QAbstractButton>(u"setTNVEDUser"_s);
    for (const QString& name : {u"setTnVedDir"_s, u"setTNVEDUser"_s, u"setTNVEDPrikOnly"_s})
        Control(name)->setEnabled(use->isChecked());
    if (!use->isChecked())
        ControlAs<QAbstractButton>(u"setTNVEDPrikOnly"_s)->setChecked(false);
    Control(u"setTNVEDUserDir"_s)->setEnabled(use->isChecked() && user->isChecked());
    (void)openDialogWhenBlank;
}

void TfrmSettings::wireRules() {
    // Connects to toggled, which also fires when code changes the box. That keeps dependent
    // controls right during loading, but a handler that asks a question or writes a setting has to
    // test loading_ first.
    auto clicked = [this](const QString& name, auto handler) {
        connect(ControlAs<QAbstractButton>(name), &QAbstractButton::toggled, this, handler);
    };
    clicked(u"setAutoSave"_s, [this] { enableRule(u"setAutoSave"_s, {u"setAutoSaveTime"_s}); });
    clicked(u"setUseVRTN"_s, [this] { enableRule(u"setUseVRTN"_s, {u"setVRTNPath"_s}); });
    clicked(u"setUseSarvent"_s, [this] { enableRule(u"setUseSarvent"_s, {u"setSarventDir"_s}); });
    clicked(u"setUseTNVED"_s, [this] { enableClassifierControls(!loading_); });
    clicked(u"setTNVEDUser"_s, [this](bool on) {
        enableClassifierControls(false);
        auto* userDir = ControlAs<vcl::FolderEdit>(u"setTNVEDUserDir"_s);
        // A blank user folder starts as a copy of the program's folder. A folder already entered
        // is kept, and loading copies nothing.
        if (on && !loading_ && userDir->text().trimmed().isEmpty())
            userDir->setText(ControlAs<vcl::FolderEdit>(u"setTnVedDir"_s)->text());
    });
    clicked(u"setBackArchUse"_s, [this] {
        if (!archivingLocked_)
            enableRule(u"setBackArchUse"_s,
                       {u"setBackAutoBack"_s, u"setBackDirNameKind1"_s, u"setBackDirNameKind2"_s});
    });
    clicked(u"setInclUN"_s, [this](bool on) {
        if (loading_ || !on)
            return;
        const int answer = rtl::ask(
            rtl::DlgKind::Confirmation, QString(),
            u"Эта настройка устарела и оставлена только по просьбе некоторых пользователей. Без неё расчёт "
            u"ведётся в точном соответствии с законодательством; нам не известны случаи, когда она нужна, "
            u"и мы просим сообщить о таком случае.\nВключить эту настройку?"_s,
            rtl::mbYes | rtl::mbNo);
        // An answer other than yes takes the tick off again. That fires toggled a second time, now
        // with on false, and the handler returns before it can repeat the question.
        if (answer != rtl::mrYes)
            ControlAs<QAbstractButton>(u"setInclUN"_s)->setChecked(false);
    });
    for (const QString& name : {u"setGTDMemoLimit"_s, u"setAutoFill"_s})
        clicked(name, [this] {
            if (loading_)
                return;
            // Both stored answers are reset whichever of the two boxes changed.
            Settings()->SetSpecial->GTDMemoLAnswer->Reset();
            Settings()->SetSpecial->AskAutoFill->Reset();
        });
    clicked(u"SetUseNetWork"_s, [this](bool on) {
        if (loading_)
            return;
        // Takes effect at once, in the settings object and in the main window, and does not wait
        // for the write button.
        Settings()->SetGlobal->UseNetWork->Value = on;
        if (MainWindow)
            MainWindow->NetworkMode = on;
    });
    connect(ControlAs<QPushButton>(u"btnRemoteSet"_s), &QPushButton::clicked, this, [] {
        if (ExecuteSetCommWindow)
            ExecuteSetCommWindow();
        else
            ReportUnwired(u"ExecuteSetCommWindow"_s, true);
    });
    // This handler has no loading_ test, because the visibility of setQZV has to follow the index
    // also when code sets it.
    connect(ControlAs<QComboBox>(u"setMenuSetup"_s), &QComboBox::currentIndexChanged, this,
            [this] { menuSetupChanged(); });
    for (const char16_t* name : {u"setVerDizOv", u"setVerDostT"})
        connect(ControlAs<QComboBox>(QString::fromUtf16(name)), &QComboBox::currentTextChanged, this,
                [this, name](const QString& text) {
                    if (!loading_)
                        versionChanged(QString::fromUtf16(name), text);
                });
    connect(ControlAs<QPushButton>(u"btnOpis"_s), &QPushButton::clicked, this, [] { EditOpisSettings(); });
    // The filling order of the temporary declaration's and of the statistical form's boxes.
    connect(ControlAs<QPushButton>(u"btnVGTD"_s), &QPushButton::clicked, this, [this] { ShowFillOrder(35, this); });
    connect(ControlAs<QPushButton>(u"btnSTF"_s), &QPushButton::clicked, this, [this] { ShowFillOrder(154, this); });
    connect(ControlAs<QPushButton>(u"btnSetupMenu"_s), &QPushButton::clicked, this, [this] {
        if (!MainWindow)
            return;
        // The combo counts from 0 and layouts from 1, so the first entry opens layout 1. For that
        // entry the main menu is made current before the set-up window runs. Afterwards the list
        // is built again, because layouts may have been added, removed or renamed there.
        const int index = ControlAs<QComboBox>(u"setMenuSetup"_s)->currentIndex();
        if (index == 0)
            MainWindow->SetCurrentMenu(MainWindow->MainMenu());
        MainWindow->RunMenuSetup(index + 1);
        BuildMenuLayouts();
    });
    // The broker's functions need the licence number.
    clicked(u"setBROCKER_USE"_s, [this](bool on) {
        if (loading_ || !on)
            return;
        auto* number = ControlAs<vcl::PictureEdit>(u"setBROCKER_NLic"_s);
        // This is an early reminder that moves the focus to the number and leaves the tick on. The
        // requirement itself is enforced in btnWriteClick.
        if (number && number->value().trimmed().isEmpty()) {
            rtl::ask(rtl::DlgKind::Error, QString(), u"Не заполнен номер лицензии"_s, rtl::mbOK);
            number->setFocus();
        }
    });
    // Pairs each folder field with the flag that ValidateChanges reads, so an unchanged folder is
    // not checked and causes no questions at a write. setTNVEDUserDir is not listed and is
    // therefore stored unchecked.
    const std::pair<const char16_t*, bool TfrmSettings::*> folders[] = {
        {u"setArchDir", &TfrmSettings::archDirChanged_},
        {u"setSharedDir", &TfrmSettings::sharedDirChanged_},
        {u"setTnVedDir", &TfrmSettings::tnVedDirChanged_},
        {u"setSarventDir", &TfrmSettings::sarventDirChanged_}};
    for (const auto& [name, flag] : folders)
        connect(ControlAs<vcl::FolderEdit>(QString::fromUtf16(name)), &vcl::FolderEdit::folderChanged, this,
                [this, flag] {
                    if (!loading_)
                        this->*flag = true;
                });
}

// Sets a folder from code without raising its changed flag, since the handlers ignore changes
// while loading_ is on. The earlier value is put back instead of false, so a call made during
// loading does not end the loading too soon.
void TfrmSettings::putFolder(const QString& name, const QString& folder) {
    const bool wasLoading = loading_;
    loading_ = true;
    ControlAs<vcl::FolderEdit>(name)->setText(folder);
    loading_ = wasLoading;
}

namespace {

TOpisSettingsWindow& opisSettingsWindow() {
    // Created on first use, so the window can be installed from other start-up code whatever the
    // order in which the modules are initialised.
    static TOpisSettingsWindow window;
    return window;
}

}  // namespace

void SetOpisSettingsWindow(TOpisSettingsWindow window) {
    opisSettingsWindow() = std::move(window);
}

bool OpisSettingsWindowInstalled() {
    return bool(opisSettingsWindow());
}

// Edits a local copy, so cancelling leaves the profile as it was. The result is true only when the
// window was accepted and the copy written. It is false without an installed window or without
// settings, in which case nothing is shown.
bool EditOpisSettings() {
    if (!opisSettingsWindow() || !Settings())
        return false;
    TSetOpis opis(nullptr);
    // The defaults go in first and the profile is read over them.
    opis.SetDefaults();
    opis.LoadFromProfile(*Settings()->Profile);
    if (!opisSettingsWindow()(opis))
        return false;
    // Written at once, apart from the window's other settings.
    opis.SaveToProfile(*Settings()->Profile);
    return true;
}

QString ConvertNumberMaskValue(const QString& value, bool toLong) {
    // 123/456789 <-> 00001230/456789: the office code widened with zeros, or taken back out.
    // The value carries the separator, which stays in its place.
    if (toLong)
        return u"0000"_s + value.left(3) + u"0"_s + value.mid(3);
    // In 00001230/456789 the four leading zeros are dropped, characters 4 to 6 give 123, character
    // 7 is the padding zero, and the rest from character 8 is /456789. The positions are fixed and
    // the input is not checked, so the value has to be in the long form already.
    return value.mid(4, 3) + value.mid(8);
}

// Tells the user about the change for either version field. The rest concerns setVerDizOv alone,
// whose date decides between the long and the short number mask.
void TfrmSettings::versionChanged(const QString& name, const QString& text) {
    const bool dizov = name == u"setVerDizOv"_s;
    ShowMessageFormFmt(MessageString(&sfMessageLines(), dizov ? 12 : 13), mtInformation,
                       CollectMessageLines(&sfMessageLines(), 14, 14), {bkOk}, 0, 0, {});
    if (!dizov)
        return;
    auto* mask = ControlAs<vcl::PictureEdit>(u"setNDMask"_s);
    QString picture = u"99999999/999999"_s;
    // The date follows the word between the version number and the date, and at + 4 skips that
    // word with its two blanks. "02.00.11 от 23.06.2010" gives 23.06.2010 and the short mask,
    // "01.03.00 от 20.10.2004" the long one. Text without that word gets the long mask, and an
    // unreadable date leaves the mask as it is.
    const qsizetype at = text.indexOf(u" от "_s);
    if (at >= 0) {
        const QDate date = QDate::fromString(text.mid(at + 4).trimmed(), u"dd.MM.yyyy"_s);
        if (!date.isValid())
            return;
        if (date >= QDate(2010, 6, 10))
            picture = u"999/999999"_s;
    }
    if (picture == mask->pictureMask())
        return;
    // Read before the mask changes, so that the new mask cannot act on the old digits. The long
    // picture has 15 characters and the short one 10, which is how the last line tells the
    // direction of the conversion.
    const QString value = mask->value();
    mask->setPictureMask(picture);
    mask->setValue(ConvertNumberMaskValue(value, picture.size() > 10));
}

void TfrmSettings::menuSetupChanged() {
    auto* qzv = ControlAs<QAbstractButton>(u"setQZV"_s);
    // Entries 0 and 1 do not offer the button style, so the box is unticked as well as hidden; a
    // hidden tick would otherwise be stored. From entry 2 on, user layouts included, the box is
    // shown.
    if (ControlAs<QComboBox>(u"setMenuSetup"_s)->currentIndex() < 2) {
        qzv->setChecked(false);
        qzv->setVisible(false);
    } else {
        qzv->setVisible(true);
    }
}

// Lists three built-in menus and then the user layouts found in the work folder, sorted by file
// name. The first user layout therefore has index 3. It runs at each showing and again after the
// menu set-up window has closed.
void TfrmSettings::BuildMenuLayouts() {
    auto* combo = ControlAs<QComboBox>(u"setMenuSetup"_s);
    QStringList items{u"Стандартное меню Талвир"_s, u"Меню в стиле программы \"Орбел\""_s,
                      u"Меню в стиле программы \"QZV\""_s};
    const QDir work(RealPath(WorkDir));
    for (const QString& file : work.entryList({u"*.mfg"_s}, QDir::Files, QDir::Name)) {
        // ADD.MFG matches the pattern but is not offered as a layout, whatever its letter case. A
        // file without a Name in its Common section is left out too, since there would be nothing
        // to show for it.
        if (file.toUpper() == u"ADD.MFG")
            continue;
        const QString name =
            win::IniFile(work.filePath(file)).value(u"Common"_s, u"Name"_s).value_or(QString());
        if (!name.isEmpty())
            items.append(name);
    }
    const bool wasLoading = loading_;
    // Clearing and refilling would otherwise look like the user's changes. The stored choice is
    // applied after the items are in, because an index can only be selected once its entry exists.
    loading_ = true;
    combo->clear();
    combo->addItems(items);
    Settings()->MenuSetup->ToForm(this);
    loading_ = wasLoading;
    // Called directly as well, because the combo sends no signal if its index ends up where it
    // already was.
    menuSetupChanged();
}

// A button is usable while the list it takes from has entries, whether or not any are selected.
// Called after each move and after loading, which are the moments when the lists change.
void TfrmSettings::updateTo54Buttons() {
    Control(u"IncludeBtn"_s)->setEnabled(to54From_->count() > 0);
    Control(u"IncAllBtn"_s)->setEnabled(to54From_->count() > 0);
    Control(u"ExcludeBtn"_s)->setEnabled(to54To_->count() > 0);
    Control(u"ExcAllBtn"_s)->setEnabled(to54To_->count() > 0);
}

// Moved entries go to the end of the target in their present order, so the right-hand list keeps
// the order in which the user chose them.
void TfrmSettings::moveTo54(bool toRight, bool all) {
    QListWidget* source = toRight ? to54From_ : to54To_;
    QListWidget* target = toRight ? to54To_ : to54From_;
    int first = -1;
    // i advances only past entries that stay. Taking one shifts the next into the same position,
    // and stepping on would skip it.
    for (int i = 0; i < source->count();) {
        if (all || source->item(i)->isSelected()) {
            if (first < 0)
                first = i;
            target->addItem(source->takeItem(i));  // the list takes the item over
        } else {
            ++i;
        }
    }
    source->clearSelection();
    if (source->count() > 0) {
        // The row that moved into the first gap becomes current, so repeated clicks work down the
        // list. If rows 1 and 3 of five move, the old row 2 is now row 1 and is selected. The
        // limit covers a move from the end, and with nothing moved row 0 is used.
        const int at = all || first < 0 ? 0 : qMin(first, source->count() - 1);
        source->setCurrentRow(at);
    }
    source->setFocus();
    updateTo54Buttons();
}

// Loads the settings into the form and then applies the enabling rules by hand, since toggled does
// not fire for a box whose state did not change. Tags, hints and connections are left as the
// constructor made them, so it can run at every showing.
void TfrmSettings::FillFromSettings() {
    loading_ = true;
    // The destructor clears the flag on each way out, including an exception from a setting. Left
    // on, it would keep the questions and changed flags silent for the rest of the window's life.
    struct SfLoadingOff {
        bool& flag;
        ~SfLoadingOff() { flag = false; }
    } off{loading_};
    // The mask has to be right before ToForm puts the number in. A stored version dated 20.10.2004
    // is earlier than the limit and gets the long mask, while 23.06.2010 itself gets the short
    // one.
    const bool longMask = DateOfVersionText(Settings()->SetGlobal->VerDizOv->Value) <
                          DateOfVersionText(u"23.06.2010"_s);
    vcl::findComponentAs<vcl::PictureEdit>(this, u"setNDMask"_s)
        ->setPictureMask(longMask ? u"99999999/999999"_s : u"999/999999"_s);
    // Entries chosen at an earlier showing go back to the left first, so loading starts from the
    // full list. The items begin with their digits 1 to 5, so sorting restores their original
    // order.
    while (to54To_->count() > 0)
        to54From_->addItem(to54To_->takeItem(0));
    to54From_->sortItems();
    Settings()->ToForm(this);
    enableRule(u"setAutoSave"_s, {u"setAutoSaveTime"_s});
    updateTo54Buttons();
    enableClassifierControls(false);
    enableRule(u"setUseVRTN"_s, {u"setVRTNPath"_s});
    // The same rule as in checkProgramPathLeft: without a path the switch cannot stay on.
    // Unticking it fires the toggle, which disables the path field.
    if (ControlAs<QLineEdit>(u"setVRTNPath"_s)->text().trimmed().isEmpty())
        ControlAs<QAbstractButton>(u"setUseVRTN"_s)->setChecked(false);
    enableRule(u"setUseSarvent"_s, {u"setSarventDir"_s});
    if (!archivingLocked_)
        enableRule(u"setBackArchUse"_s,
                   {u"setBackAutoBack"_s, u"setBackDirNameKind1"_s, u"setBackDirNameKind2"_s});
}

void TfrmSettings::showEvent(QShowEvent* event) {
    TGetForm::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Loading again then would throw away what the user has edited.
    if (event->spontaneous())
        return;
    FillFromSettings();
    BuildMenuLayouts();
    // A page number out of range goes to the nearest end, so with nine pages 20 opens the last
    // one.
    const int page = qBound(0, StartPage, notebook_->count() - 1);
    if (SinglePage) {
        // Tabs are removed from the end, so the indexes still to be visited stay valid. removeTab
        // does not delete the page, so controls on removed pages can still be found by name,
        // loaded and stored. The page that remains has index 0.
        for (int i = notebook_->count() - 1; i >= 0; --i)
            if (i != page)
                notebook_->removeTab(i);
        notebook_->setCurrentIndex(0);
    } else {
        notebook_->setCurrentIndex(page);
    }
    // Done last, when the right page is showing, because a control on a hidden page could not take
    // the focus at once.
    if (QWidget* target = FocusControl.isEmpty() ? nullptr : Control(FocusControl))
        target->setFocus();
}

bool TfrmSettings::ValidateArchiveFolder() {
    auto* edit = ControlAs<vcl::FolderEdit>(u"setArchDir"_s);
    // Brought to the stored form with a closing backslash, so the same text can serve for the
    // checks, the current path and the field.
    const QString folder = AddBackslash(StoredPath(edit->text().trimmed()));
    if (!TableFileExists(JoinNormalName(folder, u"LOCKS.DBF"_s))) {
        const int answer = sfFolderMessage(0, 4, 7, folder, {bkOk, bkSetup, bkDefault}, 0);
        if (answer == mrmSetup) {
            // Browsing may put in a different folder, so the whole check starts again with the new
            // text. If nothing was chosen, the same question comes back until the user picks
            // another answer.
            edit->setFocus();
            edit->browse();
            // The folder chosen goes through the same checks.
            return ValidateArchiveFolder();
        }
        if (answer == mrmDefault) {
            putFolder(u"setArchDir"_s, WorkDir + u"ARCHIV"_s);
            edit->setFocus();
            archDirChanged_ = false;
            return true;
        }
        if (answer != rtl::mrOk)
            return false;
        const QString real = RealPath(folder);
        if (!QDir(real).exists() && !QDir().mkpath(real)) {
            sfFolderError(u"Ошибка создания каталога\r"_s + folder + u"\rПроверьте права пользователя!"_s);
            return false;
        }
    }
    // Set before the maintenance, which runs on the new folder. If this check or a later one
    // fails, SfArchivePathKeeper in ValidateChanges puts the old path back.
    ArchiveFolderPath = folder;
    putFolder(u"setArchDir"_s, folder);
    // Declining the maintenance still accepts the folder. Only a maintenance run that was started
    // and failed refuses it.
    if (MessageDlgRes(&sfMessageLines(), 8, 9, 11, mtConfirmation, mbmYesNo) != rtl::mrYes)
        return true;
    return sfRunFolderStep(folder, [folder] {
        // The setting is switched to the new folder for the length of the check and then restored,
        // even after an exception. The lasting change is left to btnWriteClick, so a refused write
        // does not leave the new folder in the settings.
        auto& setting = *Settings()->SetGlobal->ArchDir;
        const QString old = setting.Value;
        setting.Value = folder;
        bool done = false;
        try {
            done = RunCheckStructure(kSfArchiveCheck);
        } catch (...) {
            setting.Value = old;
            throw;
        }
        setting.Value = old;
        if (done)
            UpdateUserTables(strNewBases(), true, QString(), false);
        return done;
    });
}

// USERCUST.DBF shows whether the folder already has the shared bases. Yes checks or creates them,
// and Copy brings them from another folder. No accepts a folder that has them, but refuses one
// that does not and puts the stored folder back.
bool TfrmSettings::validateSharedFolder() {
    auto* edit = ControlAs<vcl::FolderEdit>(u"setSharedDir"_s);
    if (edit->text().trimmed().isEmpty())
        putFolder(u"setSharedDir"_s, WorkDir);
    const QString folder = AddBackslash(StoredPath(edit->text().trimmed()));
    const bool missing = !TableFileExists(JoinNormalName(folder, u"USERCUST.DBF"_s));
    const int answer = missing ? sfFolderMessage(23, 24, 28, folder, {bkCopy, bkYes, bkNo}, 1)
                               : sfFolderMessage(17, 18, 22, folder, {bkCopy, bkYes, bkNo}, 1);
    // The maintenance works on the program's current shared folder: the new one while it runs.
    auto inNewFolder = [folder](const std::function<bool()>& run) {
        return sfRunFolderStep(folder, [folder, run] {
            // SharedFolderPath points to the new folder only while the maintenance runs. It is
            // restored on success, failure and exception alike, and the exception goes on to
            // sfRunFolderStep, which reports it with the folder.
            const QString old = SharedFolderPath;
            SharedFolderPath = folder;
            bool done = false;
            try {
                done = run();
            } catch (...) {
                SharedFolderPath = old;
                throw;
            }
            SharedFolderPath = old;
            return done;
        });
    };
    if (answer == rtl::mrYes)
        return inNewFolder([missing] {
            // The user tables are updated only when the bases were missing and have just been
            // created. Bases that were there get the check alone.
            const bool done = RunCheckStructure(kSfSharedCheck);
            if (done && missing)
                UpdateUserTables(strNewBases(), false, QString(), false);
            return done;
        });
    if (answer == mrmCopy) {
        // The choice starts from the shared folder in use now. If the user cancels it, the code
        // goes on as after No: a folder that has its bases is accepted and an empty one is
        // refused.
        QString source = SharedFolderPath;
        if (SelectDirectoryDlg(u"Откуда копировать справочники?"_s, source, 0, 0))
            return inNewFolder([source] { return RunCheckStructure(kSfSharedCopy, AddBackslash(source)); });
    }
    if (!missing)
        return true;
    putFolder(u"setSharedDir"_s, Settings()->SetGlobal->SharedDir->Value);
    sharedDirChanged_ = false;
    edit->setFocus();
    return false;
}

// Checks the changed folders one after another and stops at the first refusal, so the user deals
// with one problem at a time. The controls may have been altered by the answers, which is why the
// form is read into the settings only after this has returned true.
bool TfrmSettings::ValidateChanges() {
    // Whatever the checks set as the program's current archive folder is taken back when they fail.
    struct SfArchivePathKeeper {
        // Remembers the archive path at the start. The destructor restores it on each early return
        // and on an exception, and passed is set only after the last check.
        QString before = ArchiveFolderPath;
        bool passed = false;
        ~SfArchivePathKeeper() {
            if (!passed)
                ArchiveFolderPath = before;
        }
    } keeper;
    if (archDirChanged_) {
        auto* edit = ControlAs<vcl::FolderEdit>(u"setArchDir"_s);
        if (edit->text().trimmed().isEmpty()) {
            const int answer =
                rtl::ask(rtl::DlgKind::Error, QString(), u"Не указан каталог для архивов документов"_s,
                         rtl::mbOK | rtl::mbCancel | rtl::mbIgnore);
            // OK fills in the archive under the program's folder but stops the write, so the user
            // can see the suggestion; the flag stays on and the next write checks it. Ignore takes
            // the one under the work folder and goes straight on to the check. Any other answer
            // restores the stored folder and stops.
            if (answer == rtl::mrOk) {
                putFolder(u"setArchDir"_s, ProgramDir + u"ARCHIV\\"_s);
                edit->setFocus();
                return false;
            }
            if (answer != rtl::mrIgnore) {
                putFolder(u"setArchDir"_s, Settings()->SetGlobal->ArchDir->Value);
                archDirChanged_ = false;
                edit->setFocus();
                return false;
            }
            putFolder(u"setArchDir"_s, WorkDir + u"ARCHIV\\"_s);
        }
        if (!ValidateArchiveFolder()) {
            edit->setFocus();
            return false;
        }
    }
    if (sharedDirChanged_ && !validateSharedFolder())
        return false;
    // The stored switch and folder are passed along so that Cancel can restore both, and the flag
    // is passed by reference so that it can be cleared.
    if (tnVedDirChanged_ && !validateProgramFolder(u"setTnVedDir"_s, u"setUseTNVED"_s, u"NOMIKON32.EXE"_s, 1, 3,
                                                    Settings()->SetTNVED->UseTNVED->Value,
                                                    Settings()->SetTNVED->TnVedDir->Value, tnVedDirChanged_))
        return false;
    if (sarventDirChanged_ &&
        !validateProgramFolder(u"setSarventDir"_s, u"setUseSarvent"_s, u"SARVENT.DLL"_s, 29, 31,
                               Settings()->SetSarvent->UseSarvent->Value, Settings()->SetSarvent->SarventDir->Value,
                               sarventDirChanged_))
        return false;
    keeper.passed = true;
    return true;
}

// Looks for the program's file in the folder. False means only that the user wants to choose
// another folder; Continue, Clear and Cancel settle the matter and let the write go on. A blank
// folder turns the switch off without a question.
bool TfrmSettings::validateProgramFolder(const QString& editName, const QString& switchName, const QString& file,
                                         int firstLine, int lastLine, bool savedOn, const QString& savedFolder,
                                         bool& changed) {
    auto* edit = ControlAs<vcl::FolderEdit>(editName);
    auto* use = ControlAs<QAbstractButton>(switchName);
    const QString folder = edit->text().trimmed();
    if (folder.isEmpty()) {
        use->setChecked(false);
        return true;
    }
    if (TableFileExists(JoinNormalName(AddBackslash(StoredPath(folder)), file)))
        return true;
    const int answer = sfFolderMessage(0, firstLine, lastLine, folder, {bkContinue, bkClear, bkSetup, bkCancel}, 0);
    if (answer == mrmContinue)
        return true;
    if (answer == mrmClear) {
        // The folder and its switch are cleared together, so that the program is not left switched
        // on without a folder.
        putFolder(editName, QString());
        use->setChecked(false);
        edit->setFocus();
        return true;
    }
    if (answer == mrmSetup) {
        // The folder chosen is checked at the next write.
        edit->setFocus();
        edit->browse();
        return false;
    }
    // Cancel withdraws the change instead of stopping the write: the switch and the folder return
    // to their stored values, and the other settings can still be saved.
    use->setChecked(savedOn);
    putFolder(editName, savedFolder);
    changed = false;
    return true;
}

// Returns true once the settings have been saved. closeEvent relies on this to keep the window
// open when a write that the user asked for was refused.
bool TfrmSettings::btnWriteClick() {
    if (ControlAs<QAbstractButton>(u"ClrConfirmations"_s)->isChecked())
        Settings()->SetSpecial->AskAutoFill->Value = u"0"_s;
    // The licence number is required while the broker's functions are on: nothing is stored without it.
    auto* number = ControlAs<vcl::PictureEdit>(u"setBROCKER_NLic"_s);
    if (ControlAs<QAbstractButton>(u"setBROCKER_USE"_s)->isChecked() && number &&
        number->value().trimmed().isEmpty()) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Не заполнен номер лицензии"_s, rtl::mbOK);
        number->setFocus();
        return false;
    }
    if (!ValidateChanges())
        return false;
    // With true the form's values are put into the settings, and with false, as in closeEvent, the
    // call serves to find out whether the two agree. Saving follows only after the values have
    // been taken over.
    Settings()->ExchangeWithForm(this, true);
    Settings()->Save();
    archDirChanged_ = false;
    sharedDirChanged_ = false;
    return true;
}

void TfrmSettings::closeEvent(QCloseEvent* event) {
    // A false result means that the form differs from the settings. No closes without saving,
    // while Cancel or a refused write leaves the window open with the edits in place.
    if (!Settings()->ExchangeWithForm(this, false)) {
        const int answer = rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Сохранить внесенные изменения ?"_s,
                                    rtl::mbYes | rtl::mbNo | rtl::mbCancel);
        if (answer == rtl::mrCancel || (answer == rtl::mrYes && !btnWriteClick())) {
            event->ignore();
            return;
        }
    }
    // The remembered answers are erased when the window really closes, not at the write. The box
    // counts even if the user declined to save the other changes.
    if (ControlAs<QAbstractButton>(u"ClrConfirmations"_s)->isChecked() && ConfirmationsStore())
        ConfirmationsStore()->eraseSection(kConfirmationsSection);
    // While a visible dialog is closing, its closeEvent calls reject. The flag lets that call
    // through to the base class; without it reject would call close again.
    closing_ = true;
    TGetForm::closeEvent(event);
    closing_ = false;
}

// Escape arrives here without a close event. Turning it into close gives it the same question
// about unsaved changes as the exit button.
void TfrmSettings::reject() {
    if (closing_)
        TGetForm::reject();
    else
        close();
}

void ExecuteSettingsWindow(TMainFormTalvir* mainWindow, int page, const QString& control, bool singlePage) {
    TfrmSettings form(mainWindow);
    // showEvent reads these fields, so they are set before the dialog runs. The form is built anew
    // for each call, which is why the tabs removed for a single page do not affect the next one.
    form.StartPage = page;
    form.FocusControl = control;
    form.SinglePage = singlePage;
    form.MainWindow = mainWindow;
    vcl::execDialog(form, {QStringLiteral("TfrmSettings"), form.windowTitle(), {}, {}, {}, {}});
}
