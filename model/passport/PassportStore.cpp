// The store of a deal passport: a new record is first checked against the passports of the archive with
// the same number, and the user decides whether a second one is added, the found one is replaced, the
// number is changed or the store is given up.
#include "model/passport/PassportInternal.h"

#include "core/data/EngineText.h"
#include "core/text/PathText.h"
#include "core/text/TextEdit.h"
#include "core/ui/MessageDialogEx.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/passport/PasspNumber.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QApplication>
#include <QStyle>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStoreCancelled = -1000;

// The first work area's order, scope and record as they were, whatever the check did with them.
class AreaPosition {
  public:
    explicit AreaPosition(int16_t area) : area_(area) {
        sx_Select(area_);
        order_ = sx_IndexOrd();
        recNo_ = sx_RecNo();
    }
    ~AreaPosition() {
        sx_Select(area_);
        sx_SetScope({}, {});
        sx_SetOrder(order_);
        if (recNo_ >= 1 && recNo_ <= sx_RecCount())
            sx_Go(recNo_);
    }
    AreaPosition(const AreaPosition&) = delete;
    AreaPosition& operator=(const AreaPosition&) = delete;

  private:
    int16_t area_;
    int order_ = 0;
    uint32_t recNo_ = 0;
};

// Whether the store appends: a number to be taken, or one the table's order does not find.
bool writesNewRecord(int16_t area, int archNumber) {
    if (archNumber < 0)
        return true;
    const TAreaSelection selection;
    const DeletedVisible deletedVisible;
    const AreaPosition position(area);
    return !sx_Seek(ToEngineText(ArchKey(archNumber)));
}

// The record of another passport with the number under the tag; nullopt when there is none, or the
// table has no such tag.
std::optional<uint32_t> findSameNumber(const QString& tag, const QString& number) {
    const int order = sx_TagArea(ToEngineText(tag));
    if (order <= 0)
        return std::nullopt;
    sx_SetOrder(order);
    sx_SetScope(ToEngineText(number), ToEngineText(number));
    for (sx_GoTop(); !sx_Eof() && sx_RecNo() <= sx_RecCount(); sx_Skip(1))
        if (!sx_Deleted() && TrimRightSpaces(FromEngineText(sx_KeyData())) == number)
            return sx_RecNo();
    return std::nullopt;
}

int askAboutSameNumber() {
    QPixmap replace;
    if (qApp)
        replace = QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16);
    return MessageDialogButtons(u"Паспорт сделки с таким номером уже есть.\rДобавить документ?"_s, mdtWarning,
                                rtl::mbYes | rtl::mbNo | rtl::mbRetry | rtl::mbIgnore, 0,
                                u"Повторение номера ПС"_s,
                                {u"Yes;Добавить|В архиве будет два паспорта сделки|с одинаковым номером"_s,
                                 u"No;Отменить|Документ в архив занесен не будет"_s,
                                 u"Ignore;Изменить №|Изменить номер ПС"_s, u"Retry;Заменить|Заменить|найденный ПС"_s},
                                {QPixmap(), QPixmap(), replace, QPixmap()});
}

}  // namespace

int TPassportInternal::SaveDocument(const TWorkAreaSet& areas, int archNumber) {
    if (areas[0] != 0 && writesNewRecord(areas[0], archNumber) && !confirmNewNumber(areas, archNumber))
        return kStoreCancelled;
    return TArcDocument::SaveDocument(areas, archNumber);
}

bool TPassportInternal::confirmNewNumber(const TWorkAreaSet& areas, int& archNumber) {
    const TAreaSelection selection;
    const AreaPosition position(areas[0]);
    for (;;) {
        // A passport without a number yet has nothing to repeat.
        const QString number = TrimRightSpaces(Header->GetNumberText());
        if (IsBlank(QString(number).remove(u'/')))
            return true;
        sx_Select(areas[0]);
        const std::optional<uint32_t> found = findSameNumber(SheetCode() == 9 ? u"APASNO"_s : u"NPASNO"_s, number);
        if (!found)
            return true;
        switch (askAboutSameNumber()) {
            case rtl::mrYes:
                return true;
            case rtl::mrRetry: {
                sx_Select(areas[0]);
                sx_Go(*found);
                TValue stored(u"Found"_s, nullptr, {KeyValue()->StoredFieldName()});
                stored.LoadFromArchive(areas[0], 0, 0);
                archNumber = stored.GetAsInteger();
                KeyValue()->SetText(ArchKey(archNumber));
                return true;
            }
            case rtl::mrIgnore: {
                rtl::InputRequest request;
                request.title = u"Повторение номера ПС"_s;
                request.prompt = u"Введите номер ПС"_s;
                request.value = Header->GetNumberText();
                // A number given up on asks the question again.
                if (const std::optional<QString> typed = rtl::questioner().input(request))
                    takeTypedNumber(*typed);
                break;
            }
            default:
                return false;
        }
    }
}

void TPassportInternal::takeTypedNumber(const QString& text) {
    if (IsPassport117Text(text)) {
        Header->SetFromText(text, Header->DateFrom);
    } else {
        QStringList pieces = text.split(u'/');
        const QString first = pieces.value(0).trimmed();
        if (first == u"1"_s || first == u"2"_s || first == u"3"_s) {
            TypeValue()->SetText(first);
            pieces.removeFirst();
        }
        for (TValue* part : {Header->Nam117_1, Header->Nam117_2, Header->Nam117_3, Header->Nam117_5})
            part->SetText(QString());
        Header->Nam117_4->ClearValues();
        Header->Name_1->SetText(pieces.value(0).trimmed());
        Header->Name_2->SetText(pieces.value(1).trimmed());
        Header->Name_3->SetText(pieces.mid(2).join(u'/').trimmed());
    }
    if (boundForm_) {
        const TDocStateScope binding(*this, dsBinding, state_);
        TypeValue()->BindControls(boundForm_);
        Header->BindControls(boundForm_);
    }
}
