// The pickers of the field panel: every "abtn" button asks for a value in the way its picker number
// says (a date, a customs office, a country, a reference book, a choice among buttons or lines) and
// writes it, its linked fields and the name label of the entry into the panel.
#include "platform/vcl/ModalDialog.h"
#include "ui/backside/FrmBackGtd.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/InputDialogs.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/Box44Text.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
// OrgBooks.h first: Pickers.h holds its books by a holder that needs their full types.
#include "ui/backside/BackSideHooks.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/rates/frmGetVal.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without a settings object the answer is false, so names taken from the books keep the case they
// have there.
bool pickerUpperCase() {
    const TSettings* settings = Settings();
    return settings && settings->Documents->UpperCase->Value;
}

// A choice among buttons with their captions; the index of the chosen one, -1 when cancelled.
int chooseButton(const QString& title, const QStringList& captions, int preselected) {
    // One custom kind per caption, in the same order, with the cancel button last; captions must
    // hold at least one entry, because the clamp below needs an upper bound that is not under 0.
    QList<int> kinds(captions.size(), bkCustom);
    kinds << bkCancel;
    const int result =
        ShowMessageFormFmt(title, mtConfirmation, {title}, kinds, std::clamp<int>(preselected, 0, int(captions.size()) - 1),
                           0, captions);
    // A custom button comes back as a negative number counted from -1, so with two captions -1
    // gives index 0 and -2 gives index 1. Every other result, such as the cancel button, falls
    // through to -1.
    return result < 0 && -result <= captions.size() ? -result - 1 : -1;
}

// The whole trimmed text has to be a number: "01" gives 1, while a blank entry or "1a" gives the
// fallback. The pickers use it to turn what the panel shows now into the button to preselect.
int numberOr(const QString& text, int otherwise) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

}  // namespace

// Runs the reference book as a dialog and hands the code back twice, as the return value and in
// code, with the text of resultField in name. An empty return means cancelled, or a chosen row
// whose code is blank; callers treat both as no choice.
QString PickDocumentKind(const QString& book, const QString& preset, const QString& resultField, QString& code,
                         const QString& filter, int number, QString& name) {
    TfrmSprav sprav;
    sprav.KeyField = u"KOD"_s;
    sprav.ResultFields = {u"KOD"_s, resultField};
    QString result;
    QString unused;
    // A non-zero number becomes both the lower and the upper bound, which narrows the book to that
    // one key; 0 leaves both bounds empty.
    const QString range = number != 0 ? QString::number(number) : QString();
    sprav.ExecuteEx(u"Выберите тип документа"_s, book, u"KOD"_s, range, range, filter, preset, unused, 0, result);
    // The outputs are emptied only after the dialog has run, so a cancelled choice leaves nothing
    // from an earlier call in them.
    code.clear();
    name.clear();
    if (sprav.result() != rtl::mrOk)
        return QString();
    // ResultValues follows the order of ResultFields, code first and name second. The size checks
    // keep a short or empty list from being indexed past its end.
    code = (sprav.ResultValues.empty() ? QString() : sprav.ResultValues[0].toString()).trimmed();
    name = sprav.ResultValues.size() > 1 ? sprav.ResultValues[1].toString().trimmed() : QString();
    return code;
}

// Offers the lines of box 44 that apply under the current regime and returns the chosen line
// number, not its position in the list; 0 means cancelled.
int TFrmBackGtd::ChooseBox44Line(const QString& caption, int current) {
    QStringList items = {u"&1. Лицензии"_s,
                         u"&2. Номера транспортных документов"_s,
                         u"&3. Сведения о безвозмездном договоре и действующих дополнениях к нему"_s,
                         u"&4. Сведения о возмездном договоре и действующих дополнениях к  нему"_s,
                         u"&5. Лицензия на переработку товаров"_s,
                         u"&6. Разрешения государственных органов"_s,
                         u"&7. Документы, подтвержд. применение особенностей по уплате тамож. платежей, а также о "
                         u"наличии счета за рубежом"_s,
                         u"&8. Гарантийное письмо или Гарантийное обязательство декларанта"_s,
                         u"&9. Иные документы"_s};
    // Runs parallel to items: each entry added to one list needs its partner in the other, as the
    // position chosen in the dialog is looked up here.
    QList<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    switch (regimeCode_) {
        case 2:
            items << u"1&0. Разрешение на реэкспорт"_s;
            numbers << 10;
            break;
        case 4:
        case 5:
            items << u"11. Обязательство обратного ввоза/вывоза"_s;
            numbers << 11;
            break;
        case 21:
        case 22:
            items << u"1&0. Договор с владельцем склада"_s;
            numbers << 10;
            break;
        case 25:
            items << u"1&0. Разрешение на уничтожение"_s;
            numbers << 10;
            break;
        default:
            break;
    }
    QStringList shown;
    for (const QString& item : items)
        shown << vcl::plainCaption(item);
    const int index = AskChoice(caption, shown, std::max<int>(0, int(numbers.indexOf(current))));
    return index >= 0 && index < numbers.size() ? numbers[index] : 0;
}

// Finds the field from the button's name, gathers the entry, its caption and its linked fields,
// and then branches on the picker number. The lambdas are shared by the cases; a case that is
// cancelled leaves the switch by break and writes nothing to the entry.
void TFrmBackGtd::PickerButtonClick(QObject* sender) {
    auto* button = qobject_cast<QToolButton*>(sender);
    if (!button)
        return;
    // The row has to be in edit state before a case writes to the panel. This happens ahead of the
    // dialog, so a cancelled choice also leaves the row in edit state.
    if (szTemp->state() == vcl::DatasetState::Browse)
        szTemp->edit();
    // Cuts the four characters of "abtn": a button named abtnG4401 serves field G4401, whose entry
    // and caption are then found under the prefixes edFld and lbFld.
    const QString field = button->objectName().mid(4);
    auto* entry = qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, field));
    auto* caption = qobject_cast<QLabel*>(panelControl(u"lbFld"_s, field));
    if (!entry)
        return;
    // The field may have no description, so info is tested for null wherever it is used;
    // firstLinked is then empty and the cases skip the linked entry.
    const TAvailField* info = FieldOf(field);
    const QString firstLinked = info && !info->Linked.isEmpty() ? info->Linked.first().trimmed() : QString();
    const auto entryOf = [this](const QString& name) {
        return qobject_cast<vcl::PictureEdit*>(panelControl(u"edFld"_s, name));
    };
    const auto setEntry = [&entryOf](const QString& name, const QString& value) {
        SetPanelEntryText(entryOf(name), value);
    };
    // The entry carries the name of its label in the NameLabel property; it is looked up at each
    // call and setName does nothing when there is no such label.
    const auto nameLabel = [this, entry]() {
        return qobject_cast<QLabel*>(panelControl(QString(), entry->property("NameLabel").toString()));
    };
    const auto setName = [&nameLabel](const QString& text) {
        if (QLabel* l = nameLabel())
            l->setText(text);
    };
    const auto upper = [](const QString& text) { return pickerUpperCase() ? text.toUpper() : text; };
    // The panel caption may be broken over several lines; as a dialog title it has to be one line.
    const QString captionText = caption ? QString(caption->text()).replace(u'\n', u' ') : QString();
    const QString current = PanelEntryText(entry).trimmed();
    // Writes only into a first linked entry that exists and is still blank, so a name already put
    // there, in capitals if the setting asks for them, stays as it is.
    const auto fillEmptyLinked = [&](const QString& name) {
        if (!firstLinked.isEmpty())
            if (vcl::PictureEdit* e = entryOf(firstLinked); e && PanelEntryText(e).trimmed().isEmpty())
                SetPanelEntryText(e, name);
    };
    // Opens a book on the current entry text and returns false when the user cancels, leaving
    // values untouched. On success values holds the trimmed results in the order of the results
    // argument; callers read them with value(n), which gives an empty string for a missing one.
    const auto book = [&](const QString& table, const QString& key, const QStringList& results, const QString& filter,
                          const QStringList& columns, QStringList& values) {
        TfrmSprav sprav(this);
        sprav.KeyField = key;
        sprav.ResultFields = results;
        sprav.Columns = columns;
        QString result, unused;
        sprav.ExecuteEx(captionText, table, key, QString(), QString(), filter, current, unused, 0, result);
        if (sprav.result() != rtl::mrOk)
            return false;
        values.clear();
        for (const QVariant& v : sprav.ResultValues)
            values << v.toString().trimmed();
        return true;
    };
    // A button without the PickerNumber property reads as 0 and gets the date picker, so each new
    // picker button has to set it. Numbers without a case, such as 11 and 12, write nothing.
    switch (button->property("PickerNumber").toInt()) {
        // The prompt starts from today's date, not from the date already in the entry. Text that
        // does not parse as a date leaves the entry unchanged.
        case 0: {
            QString text = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
            if (!AskPictureText(captionText, captionText, text, u"dd/mm/yyyy"_s, 14))
                break;
            rtl::DateTime date = 0;
            if (!rtl::tryStrToDate(text.trimmed(), date))
                break;
            int y = 0, m = 0, d = 0;
            rtl::decodeDate(date, y, m, d);
            // Brings the year into 1960 to 2059 by a shift of one century: 2061 becomes 1961 and
            // 1955 becomes 2055, while 1960 and 2059 stay.
            if (y > 2059)
                y -= 100;
            else if (y < 1960)
                y += 100;
            // Day and month are padded to two digits and the year is written in full, so 5 March
            // 2024 is stored as 05.03.2024.
            SetPanelEntryText(entry, u"%1.%2.%3"_s.arg(d, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(y));
            break;
        }
        // code goes in as the present value and comes back as the chosen one, so it is written to
        // the panel only after the form reports success.
        case 1: {
            TGr29Form offices(this);
            QString code = current, name, address;
            if (offices.Execute(code, name, address) == 1) {
                SetPanelEntryText(entry, code.trimmed());
                setName(name.trimmed());
            }
            break;
        }
        case 2: {
            TGr17Form countries(this);
            QString code = current, name;
            if (countries.Execute(code, name) == rtl::mrOk) {
                SetPanelEntryText(entry, code.trimmed());
                setName(name.trimmed());
            }
            break;
        }
        case 3: {
            QStringList values;
            if (book(u"TRANSP.DBF"_s, u"KOD"_s, {u"KOD"_s, u"NAME"_s}, QString(), {}, values)) {
                SetPanelEntryText(entry, values.value(0));
                setName(values.value(1));
            }
            break;
        }
        // The button order is the reverse of the stored digit: the first button stores 1, the
        // second 0. A blank or unreadable entry counts as 1 and preselects the first button; only
        // a stored 0 preselects the second.
        case 4: {
            const int answer = chooseButton(u"Товары перемещаются"_s, {u"В контейнере"_s, u"Не в контейнере"_s},
                                            numberOr(current, 1) == 0 ? 1 : 0);
            if (answer >= 0)
                SetPanelEntryText(entry, answer == 0 ? u"1"_s : u"0"_s);
            break;
        }
        // The filter, an xBase expression, keeps the rows in force today: those that have begun
        // and whose end date is blank or not yet past.
        case 5: {
            QStringList values;
            if (book(u"MRK_CAR.DBF"_s, u"KODMRK"_s, {u"KODMRK"_s, u"NAMEMRKCAR"_s},
                     u"DATBEG <= Date() .and. (EMPTY(DATEND) .or. (DATEND >= Date()) )"_s,
                     {u"KODMRK=Код"_s, u"NAMEMRKCAR=Наименование марки ТС в оригинале"_s,
                      u"NAMEMRKRUS=Наименование марки ТС в русской транскрипции"_s},
                     values)) {
                SetPanelEntryText(entry, values.value(0));
                // The code belongs to the entry itself, the name of the make to its first linked
                // field, if it has one.
                if (!firstLinked.isEmpty())
                    setEntry(firstLinked, upper(values.value(1)));
            }
            break;
        }
        // One picker serves two kinds of field: the document code and, where field equals
        // nameField, the document name. Kind 6 reads T_DOC, kinds 7, 11 and 13 read GOSKONTR,
        // whose name columns differ; other kinds get no dialog.
        case 6: {
            const bool box44 = kind_ == 7 || kind_ == 11 || kind_ == 13;
            if (kind_ != 6 && !box44)
                break;
            const QString nameField = BackFieldPrefix(kind_, u"G444"_s);
            QStringList values;
            const QString table = kind_ == 6 ? u"T_DOC.DBF"_s : u"GOSKONTR.DBF"_s;
            const QString result = kind_ == 6 ? u"KR_NAIM"_s : u"KRNAIM"_s;
            TfrmSprav sprav(this);
            sprav.KeyField = u"KOD"_s;
            sprav.ResultFields = {u"KOD"_s, result};
            QString chosen, unused;
            // The name field holds a text and not a key, so the book opens without a preset there;
            // from the code field it opens on the current code.
            sprav.ExecuteEx(captionText, table, u"KOD"_s, QString(), QString(), QString(),
                            field == nameField ? QString() : current, unused, 0, chosen);
            if (sprav.result() != rtl::mrOk)
                break;
            const QString code = (sprav.ResultValues.empty() ? QString() : sprav.ResultValues[0].toString()).trimmed();
            const QString name = sprav.ResultValues.size() > 1 ? sprav.ResultValues[1].toString().trimmed() : QString();
            SetPanelEntryText(entry, field == nameField ? name : code);
            if (!firstLinked.isEmpty())
                setEntry(firstLinked, upper(name));
            // A companion field has its own label, found under the prefix lbAdd, and it shows the
            // name as the book spells it, without the change to capitals.
            if (info && !info->Companion.isEmpty())
                if (auto* label = qobject_cast<QLabel*>(panelControl(u"lbAdd"_s, info->Companion)))
                    label->setText(name);
            // For the box 44 kinds this one code also fixes the value of a second field,
            // overwriting whatever that field held.
            if (box44 && code == u"АС"_s)
                setEntry(BackFieldPrefix(kind_, u"G440"_s), u"54"_s);
            fillEmptyLinked(name);
            break;
        }
        // The form returns only the code. The currency's name comes from a temporary value object,
        // which must receive the code before LookupCurrency runs and can be asked for its name
        // only afterwards.
        case 7: {
            TfrmGetVal currencies(this);
            const QString code = currencies.Execute(TfrmGetVal::gvChoose, current).trimmed();
            if (code.isEmpty())
                break;
            SetPanelEntryText(entry, code);
            TValute lookup(u"BackCurrency"_s, nullptr, {QString(), QString(), QString(), QString(), QString()}, 0);
            lookup.Code()->SetText(code);
            lookup.LookupCurrency(1);
            if (!firstLinked.isEmpty())
                setEntry(firstLinked, lookup.NameValue()->GetText().trimmed());
            break;
        }
        // Takes the vehicle from box 18 for this entry. With no vehicles listed the user chooses
        // between boxes 18 and 21, a single vehicle is taken without a question, and with several
        // the user picks a line.
        case 8: {
            const QList<T1821For33> cars = ListBox18Vehicles();
            T1821For33 taken;
            if (cars.isEmpty()) {
                const int answer = chooseButton(u"Копировать данные..."_s, {u"Из графы 18"_s, u"Из графы 21"_s},
                                                current == u"21"_s ? 1 : 0);
                if (answer < 0)
                    break;
                taken.Box = answer == 0 ? 18 : 21;
            } else if (cars.size() == 1) {
                taken = cars.first();
            } else {
                QStringList lines;
                for (const T1821For33& v : cars)
                    lines << v.Line;
                const int index = AskChoice(u"Выберите номер ТС"_s, lines, 0);
                if (index < 0 || index >= cars.size())
                    break;
                taken = cars[index];
            }
            // The mask and the length are set before the text, so that the entry takes the two
            // digits of the box number.
            entry->setPictureMask(u"99"_s);
            entry->setMaxLength(2);
            SetPanelEntryText(entry, QString::number(taken.Box));
            // The linked fields are positional: number, sequence, document. They are filled only
            // from a listed vehicle; after the plain question between 18 and 21 they keep what
            // they had. A sequence of 0 is written as blank.
            if (info && info->Linked.size() >= 3 && !cars.isEmpty()) {
                setEntry(info->Linked[0].trimmed(), taken.Number);
                setEntry(info->Linked[1].trimmed(), taken.Sequence ? QString::number(taken.Sequence) : QString());
                setEntry(info->Linked[2].trimmed(), taken.Document);
            }
            // The focus moves on to the field to fill next, which depends on whether the document
            // taken is a carnet number.
            if (vcl::PictureEdit* next = entryOf(IsCarnetNumber(taken.Document) ? u"G3322"_s : u"G3323"_s))
                next->setFocus();
            break;
        }
        case 9: {
            const int chosen = ChooseBox44Line(captionText, numberOr(current, 1));
            if (chosen <= 0)
                break;
            SetPanelEntryText(entry, QString::number(chosen));
            if ((chosen == 5 || chosen == 6 || chosen == 10) && !firstLinked.isEmpty())
                setEntry(firstLinked, u"0"_s);
            break;
        }
        case 10: {
            const int line = firstLinked.isEmpty() || !entryOf(firstLinked) ? 0 : numberOr(entryOf(firstLinked)->value(), 0);
            QStringList options;
            if (line == 3)
                options = {u"Не заполнять номер подстроки"_s, u"3.&1 Счет-проформа на поставку товаров"_s};
            else if (line == 4)
                options = {u"Не заполнять номер подстроки"_s,
                           u"4.&1 Счета на оплату и поставку товаров (счет-фактура, инвойс, счет-проформа)"_s,
                           u"4.&2 Договор по передаче прав на интеллектуальную собственность"_s};
            else if (line == 7)
                options = {u"Не заполнять номер подстроки"_s, u"7.&1 Разрешение ГТК ЗРН на оформление гум. или тех. помощи"_s,
                           u"7.&2 Сертификат происхождения товаров"_s, u"7.&3 Номер лицензии КЛБ"_s,
                           u"7.&4 Нормативный акт ГТК ЗРН, устанавливающий другие особенности таможенного оформления"_s};
            else if (line == 9 && document_ && document_->IsExport())
                // The open case of line 9 on export, as the program has it: one text and two blank buttons.
                options = {u"Данная строка не разбивается на подстроки"_s, u" "_s, u"  "_s};
            else if (line == 9)
                break;
            if (options.isEmpty()) {
                ShowMessageForm(QString(), mtError, {u"Данная строка не разбивается на подстроки"_s}, ButtonMask(bkOk));
                break;
            }
            // The position of an option is the sub-line number itself: 4.2 is the third option,
            // index 2, and is stored as 2. The first option stores 0, so the order of the lists
            // above must not change.
            const int answer = chooseButton(captionText, options, numberOr(current, 0));
            if (answer >= 0)
                SetPanelEntryText(entry, QString::number(answer));
            break;
        }
        // The stored value is one more than the button index and has a leading zero: 02 reads as 2
        // and preselects index 1, and the second button writes 02 back.
        case 13: {
            const int answer = chooseButton(u"Тип информации в графе"_s, {u"01 - описание товара"_s, u"02 - колич. эл.энергии"_s},
                                            numberOr(current, 1) - 1);
            if (answer >= 0) {
                SetPanelEntryText(entry, answer == 0 ? u"01"_s : u"02"_s);
                setName(answer == 0 ? u"- Описание товара"_s : u"- Колич. эл.энергии"_s);
            }
            break;
        }
        // The identifiers run on from 201, so 202 preselects index 1 and index 2 is stored as 203.
        // A number outside the range, such as 5, gives a negative index, which chooseButton raises
        // to the first button.
        case 14: {
            const int answer = chooseButton(u"Идентификатор текста"_s,
                                            {u"201 - ПРИНЯТО"_s, u"202 - ОТДАНО"_s, u"203 - ПРОЧЕЕ"_s},
                                            numberOr(current, 201) - 201);
            if (answer >= 0) {
                SetPanelEntryText(entry, QString::number(201 + answer));
                setName(QStringList{u"- ПРИНЯТО"_s, u"- ОТДАНО"_s, u"- ПРОЧЕЕ"_s}[answer]);
            }
            break;
        }
        // Codes count from 1 in the order of names, so a new measure may only be added at the end;
        // inserting one would change the meaning of stored codes.
        case 15: {
            const QStringList names = {u"объем"_s, u"вес"_s, u"длина"_s, u"денежный эквивалент"_s, u"мощность"_s};
            QStringList captions;
            for (int i = 0; i < names.size(); ++i)
                captions << QString::number(i + 1) + u'-' + names[i];
            const int answer = chooseButton(u"Тип измерения"_s, captions, numberOr(current, 1) - 1);
            if (answer >= 0) {
                SetPanelEntryText(entry, QString::number(answer + 1));
                setName(u"- "_s + names[answer]);
            }
            break;
        }
        // Runs its own dialog and not the book lambda because the title is fixed here, whereas
        // book puts the field's caption there.
        case 16: {
            QStringList values;
            TfrmSprav sprav(this);
            sprav.KeyField = u"KOD"_s;
            sprav.ResultFields = {u"KOD"_s, u"NAME"_s};
            QString chosen, unused;
            sprav.ExecuteEx(u"Единицы измерения"_s, u"ED_IZM2.DBF"_s, u"KOD"_s, QString(), QString(), QString(), current,
                            unused, 0, chosen);
            if (sprav.result() != rtl::mrOk)
                break;
            const QString name = sprav.ResultValues.size() > 1 ? sprav.ResultValues[1].toString().trimmed() : QString();
            SetPanelEntryText(entry, (sprav.ResultValues.empty() ? QString() : sprav.ResultValues[0].toString()).trimmed());
            if (!firstLinked.isEmpty())
                setEntry(firstLinked, upper(name));
            fillEmptyLinked(name);
            break;
        }
        // Passes number 0 and no filter, so the whole book is on offer; the current entry is only
        // the preset.
        case 17: {
            QString code, name;
            if (PickDocumentKind(u"VID_DOC.DBF"_s, current, u"KRNAIM"_s, code, QString(), 0, name).isEmpty())
                break;
            SetPanelEntryText(entry, code);
            if (!firstLinked.isEmpty())
                setEntry(firstLinked, upper(name));
            fillEmptyLinked(name);
            break;
        }
        // Picks one of the documents already entered in box 44 of the current goods item and
        // copies its fields into the panel. Without a goods item or its table the list stays empty
        // and the warning below is shown.
        case 18: {
            auto* item = document_ ? dynamic_cast<TAdditionList*>(document_->CurrentItem()) : nullptr;
            TBack44Table* table = item ? item->Back44() : nullptr;
            // A line number of 0, from a blank or missing entry, means no restriction: all the
            // rows are listed and their line prefix is left out.
            const int line = entryOf(u"G4401"_s) ? numberOr(entryOf(u"G4401"_s)->value(), 0) : 0;
            const int subline = entryOf(u"G4402"_s) ? numberOr(entryOf(u"G4402"_s)->value(), 0) : 0;
            QStringList lines;
            QList<int> rows;
            if (table) {
                const auto add = [&](int i) {
                    TBackDataItem* row = table->DataItem(i);
                    if (!row || row->GetField(u"G442"_s).trimmed().isEmpty())
                        return;
                    QString text;
                    if (line > 0)
                        text = row->GetField(u"G4401"_s).trimmed().rightJustified(2, u' ') + u'.' +
                               row->GetField(u"G4402"_s).trimmed().rightJustified(2, u'0') + u'-';
                    text += row->GetField(u"G442"_s).trimmed();
                    if (!row->GetField(u"G443"_s).trimmed().isEmpty())
                        text += u" от "_s + row->GetField(u"G443"_s).trimmed();
                    if (!row->GetField(u"G442R"_s).trimmed().isEmpty())
                        text += u" Рег.№ "_s + row->GetField(u"G442R"_s).trimmed();
                    lines << text;
                    rows << i;
                };
                if (line > 0) {
                    // Rows count from 1, and each search starts one past the last hit; a result of
                    // 0 or less ends the loop.
                    for (int i = FindGr44Row(*table, line, subline, 1); i > 0; i = FindGr44Row(*table, line, subline, i + 1))
                        add(i);
                } else {
                    for (int i = 1; i <= table->RowCount(); ++i)
                        add(i);
                }
            }
            if (lines.isEmpty()) {
                ShowMessageForm(QString(), mtWarning,
                                {line > 0 ? u"В указанной строке документов не обнаружено..."_s
                                          : u"В 44-й графе документов не обнаружено..."_s},
                                ButtonMask(bkOk));
                break;
            }
            const int index = AskChoice(u"Выберите номер ТС"_s, lines, 0);
            if (index < 0 || index >= rows.size())
                break;
            // Because rows may have been passed over, the position in the list is not the row
            // number; rows translates it back. The table exists here, since lines could not have
            // been filled without it.
            TBackDataItem* row = table->DataItem(rows[index]);
            SetPanelEntryText(entry, row->GetField(u"G442"_s).trimmed());
            // Every linked field is copied from the field of the same name in the box 44 row, so a
            // linked name has to exist there as well.
            if (info)
                for (const QString& linked : info->Linked)
                    setEntry(linked.trimmed(), row->GetField(linked.trimmed()).trimmed());
            break;
        }
        case 19: {
            const QStringList options = {u"1 -  Лицензия"_s, u"2 - Свидетельство"_s};
            const int answer = chooseButton(u"Тип документа"_s, options, numberOr(current, 1) - 1);
            if (answer >= 0) {
                SetPanelEntryText(entry, QString::number(answer + 1));
                // Cuts the digit, the dash and the blanks around it, so that "2 - Свидетельство"
                // shows as "Свидетельство" in the label; only the digit is stored.
                setName(options[answer].mid(4));
            }
            break;
        }
        case 20: {
            QStringList values;
            if (book(u"MARSHRUT.DBF"_s, u"KPATH"_s, {u"KPATH"_s, u"NTO"_s, u"KOLKM"_s}, QString(),
                     {u"KPATH=№ маршрута"_s, u"NTO=Маршрут"_s, u"KOLKM=Протяженность, км"_s}, values)) {
                SetPanelEntryText(entry, values.value(0));
                setName(values.value(1));
                // The third result, the length of the route, goes to a field named for the kind
                // being edited and not to a linked field.
                setEntry(BackFieldPrefix(kind_, u"G44S"_s), values.value(2));
            }
            break;
        }
        default:
            break;
    }
    // Reached after every case, cancelled ones included, because they leave by break; a return
    // inside the switch would skip it.
    Prepare();
}
