// The archive browser's narrowing of the list in the book of operations: the declarations entered in the
// book or still to be entered (by their status flags), a range of declaration dates, the full list again,
// and the count of documents shown.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "core/text/NumberWords.h"
#include "core/ui/ValueDialogs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/dbf/DbfError.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSharedTableCopyKind = 196;
// The archive's index of document dates, the one the list's date column sorts by.
constexpr char kDateTag[] = "IND_DAT";

// Whether an order's keys are the dates of the range's condition, so that its scope holds the range.
bool dateKeyed(TSouz& main, int order) {
    const int before = main.activeOrder();
    main.setActiveOrder(order);
    const QString key = main.indexKey().toUpper().remove(u' ');
    main.setActiveOrder(before);
    return key == u"DTOS(FV54A)"_s;
}

// Status flag i stands at position 16 - i of FSTATUS.
QString flagPosition(int flag) {
    return QString::number(16 - flag);
}

// Entered in the book: flag 4 or 5 set.
QString registeredCondition() {
    return u"Substr(FSTATUS,%1,1)=\"1\".or.Substr(FSTATUS,%2,1)=\"1\""_s.arg(flagPosition(4),
                                                                             flagPosition(5));
}

// Printed and converted (flags 1 and 0) but not entered in the book.
QString unregisteredCondition() {
    return u"Substr(FSTATUS,%1,1)=\"1\".and.Substr(FSTATUS,%2,1)=\"1\".and..not.(%3)"_s.arg(
        flagPosition(1), flagPosition(0), registeredCondition());
}

QString withKind(const QString& kind, const QString& condition) {
    if (kind.isEmpty() || condition.isEmpty())
        return kind.isEmpty() ? condition : kind;
    return u"("_s + kind + u").and.("_s + condition + u")"_s;
}

QString dtos(double day) {
    return rtl::formatDateTime(u"yyyymmdd"_s, day);
}

// A date of the range answer; 0 when the text is no valid date.
double rangeDate(const QString& text) {
    double day = 0;
    return rtl::tryStrToDate(text.trimmed(), day) ? day : 0;
}

QString captionBeforeStatus(const QString& caption) {
    const int semicolon = caption.indexOf(u';');
    return semicolon < 0 ? caption : caption.left(semicolon);
}

QAction* bookItem(TfrmArchView& form, const char* name) {
    return form.mnuBroker->findChild<QAction*>(QString::fromLatin1(name));
}

void tick(QAction* item, bool on) {
    if (!item)
        return;
    item->setCheckable(true);
    item->setChecked(on);
}

}  // namespace

QString TfrmArchView::KindFilter() const {
    TSouz& main = *FTables[0];
    if (!main.active() || !main.findField(u"FDOCID"_s) || FShownKind < 0 ||
        FShownKind == kSharedTableCopyKind)
        return QString();
    return u"FDOCID=="_s + QString::number(FShownKind);
}

void TfrmArchView::mnuRegListClick(QObject* item) {
    setProperty("Tag", item ? item->property("Tag").toInt() : 0);
    ApplyBookFilter();
    SetFilter->setEnabled(false);
    btnSearch->setEnabled(false);
}

void TfrmArchView::ApplyBookFilter() {
    TSouz& main = *FTables[0];
    if (!main.active())
        return;
    main.disableControls();
    const QString kind = KindFilter();
    main.setFilter(kind);
    ApplyDateScope();
    const int tag = property("Tag").toInt();
    // A table without status flags has nothing to tell entered declarations from others by.
    const bool flags = main.findField(u"FSTATUS"_s) != nullptr;
    const QString status = !flags     ? QString()
                           : tag == 2 ? registeredCondition()
                           : tag == 3 ? unregisteredCondition()
                                      : QString();
    QString condition = status;
    if (!FTimeFilter.trimmed().isEmpty())
        condition = status.isEmpty() ? FTimeFilter : FTimeFilter + u" .and. ("_s + status + u")"_s;
    if (!condition.isEmpty()) {
        bool passes = false;
        try {
            main.setFilter(withKind(kind, condition));
            main.first();
            passes = !main.showsNone();
        } catch (const xbase::EngineError&) {
            // A table without the fields the condition reads: no record can meet it.
        }
        if (!passes) {
            rtl::ask(rtl::DlgKind::Information, QString(), u"Подходящих записей не найдено."_s, rtl::mbOK);
            main.setFilter(kind);
            condition.clear();
        }
    }
    main.enableControls();
    main.first();
    grdArchiv->SetScope(QString());
    if (condition.isEmpty()) {
        mnuResetClick();
        return;
    }
    tick(bookItem(*this, "mnuTimeSet"), !FTimeFilter.trimmed().isEmpty());
    tick(bookItem(*this, "mnuRegList"), tag == 2);
    tick(bookItem(*this, "mnuAddList"), tag == 3);
    QString caption = captionBeforeStatus(windowTitle());
    if (tag == 2)
        caption += u"; зарегистрированные"_s;
    else if (tag == 3)
        caption += u"; незарегистрированные"_s;
    setWindowTitle(caption);
    if (grdArchiv->isVisible() && grdArchiv->isEnabled())
        grdArchiv->setFocus();
    updateCountOfList();
}

void TfrmArchView::ApplyDateScope() {
    TSouz& main = *FTables[0];
    const int dateOrder = main.tagOrder(QString::fromLatin1(kDateTag));
    // The date condition stays in the filter and decides; the scope spares the walk every record outside
    // the range, which takes the list into date order while the range lasts.
    if (!FTimeFilter.trimmed().isEmpty() && dateOrder > 0 && dateKeyed(main, dateOrder)) {
        if (FOrderBeforeRange < 0)
            FOrderBeforeRange = main.activeOrder();
        main.setActiveOrder(dateOrder);
        main.setScope(FTimeLow, FTimeHigh);
        return;
    }
    // The order the list had, unless the user has chosen another since.
    if (FOrderBeforeRange >= 0 && main.activeOrder() == dateOrder)
        main.setActiveOrder(FOrderBeforeRange);
    FOrderBeforeRange = -1;
}

void TfrmArchView::mnuTimeSetClick() {
    QString range;
    if (FDateFrom != 0)
        range += rtl::formatDateTime(u"dd.mm.yyyy"_s, FDateFrom);
    range += u'=';
    if (FDateTo != 0)
        range += rtl::formatDateTime(u"dd.mm.yyyy"_s, FDateTo);
    QString answer = AskDateRangeText(range);
    if (answer.isEmpty())
        return;
    if (answer == u"***"_s) {
        FTimeFilter.clear();
    } else {
        setWindowTitle(ArchiveCaption + answer);
        answer = answer.trimmed();
        const int p = answer.indexOf(u'=');
        // Each bound is written from its parsed date, so that nothing typed reaches the filter; an
        // answer without "=" is an upper limit.
        const double from = p > 0 ? rangeDate(answer.left(p)) : 0;
        const double to = rangeDate(p < 0 ? answer : answer.mid(p + 1));
        if (from != 0)
            FDateFrom = from;
        if (to != 0)
            FDateTo = to;
        FTimeFilter.clear();
        FTimeLow = from != 0 ? dtos(from) : QString();
        FTimeHigh = to != 0 ? dtos(to) : QString();
        if (from != 0)
            FTimeFilter = u"(DTOS(FV54A) >= \""_s + FTimeLow + u"\")"_s;
        if (to != 0) {
            if (!FTimeFilter.isEmpty())
                FTimeFilter += u".and."_s;
            FTimeFilter += u"(DTOS(FV54A)<=\""_s + FTimeHigh + u"\")"_s;
        }
    }
    ApplyBookFilter();
}

void TfrmArchView::mnuResetClick() {
    setProperty("Tag", 0);
    FTimeFilter.clear();
    TSouz& main = *FTables[0];
    if (main.active()) {
        main.setFilter(KindFilter());
        ApplyDateScope();
        main.first();
        grdArchiv->SetScope(QString());
    }
    const QString caption = windowTitle();
    if (const int semicolon = caption.indexOf(u';'); semicolon > 0) {
        QString cut = caption.left(semicolon);
        while (cut.endsWith(u' '))
            cut.chop(1);
        setWindowTitle(cut);
    }
    if (FMode != 2) {
        SetFilter->setEnabled(true);
        btnSearch->setEnabled(true);
    }
    for (const char* name : {"mnuTimeSet", "mnuRegList", "mnuAddList"})
        tick(bookItem(*this, name), false);
    if (grdArchiv->isVisible() && grdArchiv->isEnabled())
        grdArchiv->setFocus();
    updateCountOfList();
}

void TfrmArchView::UpdateChosenCount() {
    if (lblCount->isHidden())
        return;
    // Under a condition the grid counts its rows after the first paint; the label waits for that count.
    if (grdArchiv->CountPending()) {
        lblCount->clear();
        return;
    }
    showChosenCount(FTables[0]->active() ? int(FTables[0]->visibleCount()) : 0);
}

void TfrmArchView::updateCountOfList() {
    // The list was just made again: the grid over the main table has counted what it shows, unless the
    // count comes after the paint.
    const int rows = grdArchiv->CountedRows();
    if (!lblCount->isHidden() && grdArchiv->Table() == FTables[0] && FTables[0]->active() && rows >= 0)
        showChosenCount(rows);
    else
        UpdateChosenCount();
}

void TfrmArchView::showChosenCount(int n) {
    int form = 2;
    QString words;
    IntToWords(n, 0, form, words);
    static const char* const endings[] = {"", "а", "ов"};
    lblCount->setText(u"Выбран%1 %2 документ%3"_s.arg(form == 0 ? QString() : u"о"_s, QString::number(n),
                                                      QString::fromUtf8(endings[form])));
}
