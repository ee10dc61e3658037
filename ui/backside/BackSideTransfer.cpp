// Carrying the edited back-side rows over to the front of the document: the vehicle numbers of boxes 18
// and 21, the border office of box 29, the car totals and container numbers of box 31, the previous
// documents of box 40 and the transit declaration of box 53. Which rows stand on the front is decided row
// by row through their SKIP_PRT flag in the temporary table.
#include "ui/backside/FrmBackGtd.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/boxes/GoodData.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/tree/MemoValue.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first letter is left off so that the two functions below can put a small or a capital one in
// front.
const QString kRemarkTail = u"м. на обороте"_s;

QString remark() {
    return u'с' + kRemarkTail;
}

QString capitalRemark() {
    QString text = u'С' + kRemarkTail;
    const TSettings* settings = Settings();
    return settings && settings->Documents->UpperCase->Value ? text.toUpper() : text;
}

// Accepts a null value, so callers need not check that an optional box exists. Controls are
// refreshed only when the document has a bound form.
void putText(TValue* value, const QString& text, QObject* form) {
    if (!value)
        return;
    value->SetText(text);
    if (form)
        value->BindControls(form);
}

}  // namespace

// Handles one kind of back-side table per call. Cases that need a box or document type they do not
// find end with true and change nothing; a result other than true can come from transferBox44
// alone.
bool TFrmBackGtd::TransferToFront(int kind) {
    if (!szTemp || !szTemp->active())
        return true;
    auto* dcl = dynamic_cast<TDclTypeDocument*>(document_);
    QObject* form = document_ ? document_->GetBoundForm() : nullptr;
    // Dates as the short date format writes them, numbers in their shortest form.
    const auto text = [this](const QString& field) {
        vcl::Field* f = szTemp->findField(field);
        return RowFieldText(f);
    };
    // Changes the row the table currently stands on, so the caller has to move to the right record
    // first.
    const auto setSkip = [this](bool on) {
        szTemp->edit();
        szTemp->fieldByName(u"SKIP_PRT"_s).setAsBoolean(on);
        szTemp->post();
    };
    const uint32_t at = szTemp->recNo();
    szTemp->disableControls();
    // Normal exits from the switch pass through here, because the controls stay disabled until it
    // runs. The row that was current on entry is restored, limited to the present record count,
    // and an empty table is left alone.
    const auto done = [this, at](bool result) {
        if (at > 0 && !(szTemp->recordCount() == 0))
            szTemp->go(std::min(at, szTemp->recordCount()));
        szTemp->enableControls();
        return result;
    };
    try {
        switch (kind) {
            case 0:
            case 1: {
                if (!dcl)
                    return done(true);
                TTransport* box = kind == 0 ? dcl->tzGR18 : dcl->tzGR21;
                if (!box)
                    return done(true);
                const uint8_t state = document_->GetState();
                TDocStateScope updating(*document_, 1, state);
                szTemp->first();
                // For document kind 182 the vehicle kind comes from the first row and goes to box
                // 21, even when box 18 is being transferred.
                if (document_->GetDocKind() == 182 && !(szTemp->recordCount() == 0) && dcl->tzGR21 && dcl->tzGR21->CodeVid) {
                    dcl->tzGR21->CodeVid->Code()->SetText(text(u"VIDTRANS"_s));
                    if (form)
                        dcl->tzGR21->CodeVid->BindControls(form);
                }
                // While Loaded is off, the rows are first all assigned to the front, and the
                // fitting loop below then takes away what does not fit. With Loaded on, the
                // existing choice of rows is respected.
                if (!Loaded)
                    for (szTemp->first(); !szTemp->eof(); szTemp->next())
                        if (!szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean())
                            setSkip(true);
                const int width = box->Descript->GetFieldWidth() > 0 ? box->Descript->GetFieldWidth() : 255;
                QString front;
                bool container = false;
                QString country;
                const TSettings* settings = Settings();
                // When box 18 is saved in the same run and the setting asks for it, box 21 just
                // refers to box 18 and its rows are not listed.
                if (kind == 1 && KindsToSave.contains(0) && settings && settings->SetSpecial->FillSmGraph->Value) {
                    front = u"СМ. ГРАФУ 18"_s;
                } else {
                    QStringList numbers;
                    QList<uint32_t> records;
                    bool onBack = false;
                    bool firstCountry = true;
                    for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
                        // Numbers and record positions are collected side by side, so that a
                        // number dropped from the text can be traced back to its row.
                        if (szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean()) {
                            numbers << text(u"NTRANS"_s);
                            records << szTemp->recNo();
                        } else {
                            onBack = true;
                        }
                        container = container || text(u"G19"_s) == u"1"_s;
                        const QString c = text(u"G212"_s);
                        // Leading empty countries are ignored and the first filled one is kept.
                        // Any later difference, an empty value included, gives 000: rows A, A, B
                        // end as 000, while A, A stay A.
                        if (firstCountry) {
                            if (!c.isEmpty()) {
                                country = c;
                                firstCountry = false;
                            }
                        } else if (c != country) {
                            country = u"000"_s;
                        }
                    }
                    const auto joined = [&numbers] { return numbers.join(u',').remove(u'"'); };
                    if (!numbers.isEmpty())
                        front = joined() + (onBack ? u", "_s + remark() : QString());
                    bool moved = false;
                    // Rows leave the front from the end until the text, now with the remark, fits.
                    // With width 30, five six-character numbers take 34; with the 16 characters of
                    // separator and remark, four take 43, three 36 and two 29, so two stay.
                    while (!numbers.isEmpty() && front.size() > width) {
                        if (Loaded) {
                            const int answer = ShowMessageForm(
                                QString(), mtWarning,
                                {u"Выбранные Вами для печати на лицевой стороне гр."_s + QString::number(box_),
                                 u"транспортные средства (с учетом \"см.на обороте\")"_s,
                                 u"могут там не поместиться."_s, QString(), u"Разбить автоматически?"_s},
                                mbmYesNo);
                            // Answer 6 is Yes. Any other answer ends the loop and leaves the long
                            // text and the row flags as they are. Clearing Loaded keeps the
                            // question from coming up again for the next row.
                            if (answer != 6)
                                break;
                            Loaded = false;
                        }
                        // The table has to stand on the dropped row before its flag is changed,
                        // and both lists lose their last entry together.
                        szTemp->go(records.takeLast());
                        numbers.removeLast();
                        setSkip(false);
                        moved = true;
                        onBack = true;
                        front = numbers.isEmpty() ? remark() : joined() + u", "_s + remark();
                    }
                    // Row flags were changed here, so the back-side print data has to be refreshed
                    // to match.
                    if (moved)
                        RefreshBackPrint(false, false);
                    // With all rows on the back, the front shows the remark alone. An empty table
                    // leaves the text empty.
                    if (numbers.isEmpty() && onBack)
                        front = remark();
                }
                // The amount counts all rows, whether they are printed on the front or on the
                // back.
                putText(box->Amount, QString::number(szTemp->recordCount()), form);
                putText(box->Descript, front, form);
                if (box->CCode && box->CCode->Code())
                    box->CCode->Code()->SetText(country);
                if (dcl->tzGR19 && dcl->tzGR19->GetState() != 1)
                    putText(dcl->tzGR19, container ? u"1"_s : u"0"_s, form);
                const auto count = [](TTransport* t) {
                    return t && t->Amount ? t->Amount->GetText().trimmed().toInt() : 0;
                };
                // This reads the amounts of both boxes, so it must follow the update of the
                // current one above. When neither box has vehicles, box 19 is emptied instead of
                // showing 0.
                if (dcl->tzGR19 && count(dcl->tzGR18) == 0 && count(dcl->tzGR21) == 0)
                    putText(dcl->tzGR19, QString(), form);
                if (document_->GetDocKind() != 182) {
                    // For document kind 0, a nonzero number found through FV37B in the first item
                    // keeps the vehicle kind as it is; otherwise the common kind of the rows is
                    // written.
                    bool procedureSet = false;
                    if (document_->GetDocKind() == 0)
                        if (auto* first = dynamic_cast<TAdditionList*>(document_->Item(1)))
                            if (auto* part = dynamic_cast<TValue*>(first->FindValue(u"FV37B"_s, 5)))
                                procedureSet = part->GetText().trimmed().toInt() != 0;
                    if (!procedureSet && box->CodeVid) {
                        box->CodeVid->Code()->SetText(CommonVehicleKind());
                        if (form)
                            box->CodeVid->BindControls(form);
                    }
                }
                return done(true);
            }
            case 2:
                // Unlike the cases that read the first row, this one takes the office from the row
                // the user was on, hence the return to the saved position. An empty table leaves
                // box 29 untouched.
                if (dcl && dcl->tzGR29 && dcl->tzGR29->Code() && !(szTemp->recordCount() == 0)) {
                    if (at > 0)
                        szTemp->go(at);
                    dcl->tzGR29->Code()->SetText(text(u"G29"_s));
                    if (form)
                        dcl->tzGR29->BindControls(form);
                }
                return done(true);
            case 4: {
                // The container numbers of the first goods item go on the front of every item chosen.
                QString line;
                int count = 0;
                bool haveSource = false;
                for (const int goods : GoodsList) {
                    auto* item = dynamic_cast<TAdditionList*>(document_ ? document_->Item(goods) : nullptr);
                    TGoodsDescription* description = item ? item->Description() : nullptr;
                    if (!description || !description->ContNumbers())
                        continue;
                    TValue* target = description->ContNumbers();
                    szTemp->first();
                    QString numbers = text(u"CONTNUMB"_s);
                    // Semicolons become commas and line breaks become blanks, then repeats are
                    // collapsed, so that splitting at commas gives one entry per container number.
                    numbers.replace(u';', u',').replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
                    numbers.replace(QRegularExpression(u",+"_s), u","_s).replace(QRegularExpression(u" +"_s), u" "_s);
                    const QStringList items =
                        numbers.trimmed().isEmpty() ? QStringList() : numbers.split(u',', Qt::SkipEmptyParts);
                    // The question comes up only for a filled front field and only until the line
                    // has been built. Answer -1 goes on to copy; any other answer updates just the
                    // container count of this item, and the next filled item asks again.
                    if (!target->GetText().trimmed().isEmpty() && !haveSource) {
                        const int answer = ShowMessageFormFmt(QString(), mtConfirmation,
                                                              {u"Копировать данные на лицевую сторону?"_s},
                                                              {bkCustom, bkCustom}, 0, 0,
                                                              {u"Копировать"_s, u"Не копировать"_s});
                        if (answer != -1) {
                            putText(description->Containers(), items.isEmpty() ? QString() : QString::number(items.size()), form);
                            continue;
                        }
                    }
                    if (!haveSource) {
                        const int e = target->GetFieldWidth() > 0 ? target->GetFieldWidth() : 255;
                        count = int(items.size());
                        for (const QString& raw : items) {
                            const QString item = raw.trimmed();
                            const QString next = line.isEmpty() ? item : line + u',' + item;
                            // Another number is added while the result stays at least two
                            // characters below the width. The first number may come within one
                            // character of it, since there is nothing before it to keep.
                            if (next.size() + 1 < e || line.isEmpty()) {
                                if (next.size() < e) {
                                    line = next;
                                    continue;
                                }
                            }
                            // Room is kept for the comma, blank and 14-character remark. With
                            // width 255 the cut is made at a comma no later than index 239, and
                            // 239 + 16 gives exactly 255.
                            qsizetype cut = line.lastIndexOf(u',', e - 15 - 1);
                            if (cut < 1)
                                cut = std::min<qsizetype>(line.size(), e - 15);
                            line = line.left(cut) + u", "_s + remark();
                            break;
                        }
                        haveSource = true;
                    }
                    putText(target, line, form);
                    // The count covers all containers of the table, including those the shortened
                    // line no longer shows. Zero is written as an empty text.
                    putText(description->Containers(), count == 0 ? QString() : QString::number(count), form);
                }
                return done(true);
            }
            case 6: {
                QString composed;
                bool composedOnce = false;
                for (const int goods : GoodsList) {
                    auto* item = dynamic_cast<TAdditionList*>(document_ ? document_->Item(goods) : nullptr);
                    TInfoLine* line = item ? item->Line40() : nullptr;
                    if (!line || !line->FullStr)
                        continue;
                    // The text is composed once, using the width of the first item that has such a
                    // field, and is then written to the others unchanged. Composing also changes
                    // row flags, so it should not run per item.
                    if (!composedOnce) {
                        const int w = line->FullStr->GetFieldWidth() > 0 ? line->FullStr->GetFieldWidth() : 250;
                        bool overflow = false;
                        qsizetype beforeLast = -1;
                        uint32_t lastRecord = 0;
                        for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
                            // The arguments are not in field order: goods number G40_4 comes
                            // before document number G40_3, and date G40_2 is last.
                            const QString f = ComposeBox40Text(text(u"G40_0"_s), text(u"G40_1"_s), text(u"G40_4"_s),
                                                               text(u"G40_3"_s), text(u"G40_2"_s));
                            if (f.isEmpty())
                                continue;
                            if (!szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean()) {
                                overflow = true;
                                continue;
                            }
                            // Ten characters of the width are held back. At width 250 the limit is
                            // 240: with 180 characters present, a text of 60 makes 242 and goes to
                            // the back, yet a later one of 50 makes 232 and still goes in.
                            if (composed.size() + f.size() + 2 <= w - 10) {
                                beforeLast = composed.size();
                                lastRecord = szTemp->recNo();
                                composed += (composed.isEmpty() ? QString() : u", "_s) + f;
                            } else {
                                setSkip(false);
                                overflow = true;
                            }
                        }
                        if (overflow) {
                            const QString tail = (composed.isEmpty() ? QString() : u", "_s) + capitalRemark();
                            // The remark needs room too. At width 250, 230 characters plus 16
                            // exceed 240, so the last accepted row goes to the back; beforeLast is
                            // the length before its separator, so the comma disappears with it.
                            if (composed.size() + tail.size() > w - 10 && lastRecord != 0) {
                                szTemp->go(lastRecord);
                                setSkip(false);
                                composed = composed.left(beforeLast);
                            }
                            // The separator is worked out again because removing the last
                            // reference may have left the text empty.
                            composed += (composed.isEmpty() ? QString() : u", "_s) + capitalRemark();
                        }
                        composedOnce = true;
                    }
                    putText(line->FullStr, composed, form);
                }
                return done(true);
            }
            case 8: {
                if (!dcl || !dcl->tzGR53)
                    return done(true);
                TCustCountry* box = dcl->tzGR53;
                // Old values are cleared first, so a table without a front row leaves no earlier
                // declaration in the box.
                box->ClearValues();
                bool found = false;
                bool others = false;
                for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
                    // The front has room for one declaration, the first flagged row. Rows after
                    // it, flagged or not, and unflagged rows before it just cause the remark.
                    if (found || !szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean()) {
                        others = true;
                        continue;
                    }
                    found = true;
                    box->DKDNo->SetText(text(u"G534"_s));
                    vcl::Field* date = szTemp->findField(u"G532D"_s);
                    box->DocDate->SetText(date && date->asDate() != 0 ? rtl::dateToStr(rtl::DateTime(date->asDate()))
                                                                      : QString());
                    if (box->Custom && box->Custom->Code())
                        box->Custom->Code()->SetText(text(u"G533"_s));
                    // The number is stored in capitals without blanks. A slash sends it to
                    // DKDNumber, otherwise it goes to DocNumber; the other field stays cleared.
                    const QString number = text(u"G531"_s).toUpper().remove(u' ');
                    (number.contains(u'/') ? box->DKDNumber : box->DocNumber)->SetText(number);
                }
                box->SmObor->SetText(others ? capitalRemark() : QString());
                if (form)
                    box->BindControls(form);
                return done(true);
            }
            case 7:
            case 11:
            case 13:
                return done(transferBox44(kind));
            case 9: {
                // The first row's transit declaration, sheet and goods numbers, the same for every item.
                QString numbers;
                szTemp->first();
                if (szTemp->recordCount() > 0) {
                    QStringList parts;
                    for (const char* field : {"G3321", "G3322", "G3323"}) {
                        // A part that is not a number becomes 0, and leading zeros are lost:
                        // "007", "" and "3" give 7/0/3. With an empty table the whole text is
                        // empty and overwrites the old one.
                        bool ok = false;
                        const int n = text(QString::fromLatin1(field)).toInt(&ok);
                        parts << QString::number(ok ? n : 0);
                    }
                    numbers = parts.join(u'/');
                }
                for (const int goods : GoodsList)
                    if (auto* item = dynamic_cast<TAdditionList*>(document_ ? document_->Item(goods) : nullptr);
                        item && item->Good() && item->Good()->Data())
                        putText(item->Good()->Data(), numbers, form);
                return done(true);
            }
            case 14: {
                auto* main = dynamic_cast<TDclMainInternal*>(document_);
                TMemValue* memo = main && main->tzGR50 ? main->tzGR50->Prim50 : nullptr;
                if (!memo)
                    return done(true);
                // The question is asked only when the front already holds text. Any answer except
                // 6, Yes, leaves the memo unchanged.
                if (!memo->GetText().trimmed().isEmpty() &&
                    ShowMessageForm(u"Формировать лицевую и оборотную стороны ?"_s, mtConfirmation,
                                    {u"Лицевая сторона графы уже заполнена."_s,
                                     u"При ответе \"Да\"  данные на лицевой и оборотной сторонах будут перезаписаны в "
                                     u"соответствии с данными, внесенными на обороте."_s,
                                     u"\"Нет\" - данные на лицевой и оборотной сторонах останутся без изменений"_s},
                                    mbmYesNo) != 6)
                    return done(true);
                const TSettings* settings = Settings();
                const bool compact = settings && settings->SetAccess->Compact50->Value;
                QStringList lines;
                for (szTemp->first(); !szTemp->eof(); szTemp->next()) {
                    if (!szTemp->fieldByName(u"SKIP_PRT"_s).asBoolean())
                        continue;
                    QStringList values;
                    QString line;
                    for (int i = 0; i < szTemp->fieldCount(); ++i) {
                        vcl::Field* f = szTemp->field(i);
                        if (f->fieldName().startsWith(u"FV_"_s) || f->fieldName() == u"SKIP_PRT"_s)
                            continue;
                        const QString value = RowFieldText(f);
                        // The compact form drops empty values, the full form keeps a blank for
                        // them: A, empty, B gives "A, B" when compact and "A", two blanks, "B" and
                        // a blank otherwise.
                        if (compact) {
                            if (!value.trimmed().isEmpty())
                                values << value.trimmed();
                        } else {
                            line += value + u' ';
                        }
                    }
                    lines << (compact ? values.join(u", "_s) : line);
                }
                memo->SetText(lines.join(u"\r\n"_s));
                if (form)
                    memo->BindControls(form);
                return done(true);
            }
            default:
                return done(true);
        }
    } catch (...) {
        // An exception bypasses done, so the controls are enabled here before it is passed on. The
        // saved row position is not restored on this path.
        szTemp->enableControls();
        throw;
    }
}
