/*
 * Turns a dataset that reports failure by exceptions into one that answers with result codes:
 * opening and editing are tried once and their exceptions sorted into codes, and the retry forms
 * repeat the attempt while the user agrees. After an open, doAfterOpen applies the password, the
 * field descriptions and the translation before moving to the first record. Pack and Zap share one
 * routine that reopens the table through the same open path with the caller's open and close
 * events detached. Calls made straight to the engine select the table's work area first, because
 * the engine acts on the current one.
 */
#include "core/data/Souz.h"
#include "platform/win/StoredPath.h"

#include "core/data/EngineText.h"
#include "core/data/OpenRetry.h"
#include "core/data/TableErrors.h"
#include "core/data/TableFiles.h"
#include "core/text/PathText.h"
#include "platform/rtl/FloatText.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"

#include <new>

namespace {

// The kind of an error as the user is told it ("Ошибка EConvertError ...").
QString errorKindName(const std::exception& e) {
    // dynamic_cast also matches derived classes, so a class has to be tested before any base of
    // it. What matches none of the tests gets the general name.
    if (dynamic_cast<const ETableError*>(&e))
        return QStringLiteral("ETableError");
    if (dynamic_cast<const rtl::StringListError*>(&e))
        return QStringLiteral("EStringListError");
    if (dynamic_cast<const rtl::ListError*>(&e))
        return QStringLiteral("EListError");
    if (dynamic_cast<const rtl::ConvertError*>(&e))
        return QStringLiteral("EConvertError");
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("EOutOfMemory");
    return QStringLiteral("Exception");
}

// The program's numbers are written with "." whatever the settings say.
rtl::FormatSettings pointSettings() {
    // A copy is changed, so the program-wide separator stays as it is set.
    rtl::FormatSettings fs = rtl::formatSettings();
    fs.decimalSeparator = u'.';
    return fs;
}

// Rounds on the decimal text: d + 5 decimals cut to d + 1, a last digit of 5 or more made 9, and that
// written with d decimals. So 2.675 (stored a hair below) gives 2.68 and -1.005 gives -1.01.
double roundOnText(double value, int decimals) {
    const rtl::FormatSettings fs = pointSettings();
    // With 2.675 and 2 decimals the text is 2.6750000, cut to 2.675, turned into 2.679 and written
    // as 2.68; 2.674 keeps its last digit and gives 2.67. Raising the 5 to 9 moves the number
    // clear of the halfway point, which binary storage may miss by a hair. With 0 decimals one
    // decimal is still left after the cut, so the last character is a digit and not the point.
    QString text = rtl::floatToStrF(value, rtl::FloatFormat::Fixed, 15, decimals + 5, fs);
    text.chop(4);
    if (!text.isEmpty() && text.back() >= u'5' && text.back() <= u'9')
        text.back() = u'9';
    const double cut = rtl::strToFloat(text, fs);
    return rtl::strToFloat(rtl::floatToStrF(cut, rtl::FloatFormat::Fixed, 15, decimals, fs), fs);
}

// Selects the table's area for one engine call and the one before afterwards.
class AreaScope {
  public:
    explicit AreaScope(int area) : previous_(sx_Select(area)) {}
    // Runs on an exception too, so a failing engine call does not leave another table's area
    // selected.
    ~AreaScope() { sx_Select(previous_); }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;

  private:
    int previous_;
};

}  // namespace

TSouz::TSouz(QObject* owner) : vcl::TableDataset(owner) {
    setTableType(vcl::TableType::Cdx);
    setReadAhead(true);
    dataSource_ = new vcl::DataSource(this);
    dataSource_->setDataset(this);
}

TSouz::~TSouz() {
    descriptions_.clear();
}

void TSouz::SetOnDataChange(vcl::DataSource::DataChangeHandler handler) {
    // The copy is stored first because the next line moves the handler away.
    onDataChange_ = handler;
    dataSource_->setOnDataChange(std::move(handler));
}

// ---------------------------------------------------------------------------------------------------
// Open and edit

int TSouz::TryOpen(QString& message) {
    message.clear();
    const QString full = GetNormalName();
    // Checked before the open so that a missing file is reported with its name.
    if (!TableFileExists(full)) {
        message = FileNotFoundText(full);
        return orNotFound;
    }
    try {
        if (!active()) {
            // The dataset opens real paths; the stored name stays ours.
            setDatabaseName(QString());
            setTableName(RealPath(full));
            // The open already moves through the controlling order, whose keys are checked against the
            // records: an index built over OEM text must meet it in the table's code page.
            setTranslate(NeedTranslate);
        }
        open();
        return orDone;
    } catch (const vcl::FileOpenError&) {
        // Leaves the message empty, as the busy branch does, so callers have to go by the result
        // code and not by whether there is text.
        return orNotFound;
    } catch (const xbase::EngineError& e) {
        if (e.code() == xbase::kErrFileBusy)
            return orBusy;
        message = EngineMessage(e);
        return orDatabaseError;
    } catch (const vcl::DatabaseError& e) {
        message = e.message();
        return orDatabaseError;
    } catch (const std::exception& e) {
        message = QStringLiteral("Ошибка ") + errorKindName(e) + u' ' + EngineMessage(e);
        return orOtherError;
    }
}

int TSouz::OpenWithRetry() {
    return RunOpenProtocol(
        this, [this](QString& message) { return TryOpen(message); }, false);
}

// Only engine errors become codes. An exception of another type passes through here and through
// EditWithRetry; StartEdit is the form that turns every failure into false.
int TSouz::TryEdit() {
    try {
        edit();
        return orDone;
    } catch (const xbase::EngineError& e) {
        return e.code() == xbase::kErrRecordLocked ? orBusy : orDatabaseError;
    }
}

int TSouz::EditWithRetry() {
    for (;;) {
        const int result = TryEdit();
        if (result == orDone)
            return result;
        const QString question = result == orBusy
                                     ? QStringLiteral("Запись занята другим пользователем. Повторить ?")
                                     : QStringLiteral("Произошла неизвестная ошибка. Повторить ?");
        // On refusal the code of the last attempt is returned, so the caller can still tell a
        // locked record from another error.
        if (!AskRetry(question))
            return result;
    }
}

bool TSouz::StartEdit() {
    try {
        edit();
        // A plain return from edit() is not enough: if the dataset ends in a state other than
        // Edit, the answer is false.
        return state() == vcl::DatasetState::Edit;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Fields

double TSouz::FieldAsFloat(const QString& name) {
    if (vcl::Field* f = findField(name))
        return f->asFloat();
    double value = 0;
    // Lets a caller pass a constant where a field name is expected: "12.5" gives 12.5 under any
    // regional settings, unless the table has a field of that name.
    return rtl::tryStrToFloat(name, value, pointSettings()) ? value : 0;
}

bool TSouz::FieldAsBool(const QString& name) {
    vcl::Field* f = findField(name);
    return f && f->asBoolean();
}

bool TSouz::FirstFieldAsBool(const QStringList& names) {
    // The first name that exists in the table decides, even when its value is false; the names
    // after it are not consulted.
    for (const QString& name : names)
        if (vcl::Field* f = findField(name))
            return f->asBoolean();
    return false;
}

QString TSouz::FieldAsString(const QString& name) {
    vcl::Field* f = findField(name);
    return f ? f->text() : name;
}

QString TSouz::FieldAsTrimString(const QString& name) {
    vcl::Field* f = findField(name);
    if (!f)
        return {};
    return TrimRightSpaces(f->text());
}

QByteArray TSouz::GetRecordBuffer() {
    return recordBuffer();
}

void TSouz::PutRecordBuffer(const QByteArray& record) {
    // Edit mode comes first because it locks the record: a refused lock raises here, before the
    // buffer is overwritten. A record being inserted is left in its state.
    if (state() != vcl::DatasetState::Edit && state() != vcl::DatasetState::Insert)
        edit();
    putRecordBuffer(record);
}

void TSouz::ReplaceField(const QString& name, int dataType, const TFieldValue& value) {
    if (!active())
        throw vcl::DatabaseError(
            QStringLiteral("Невозможно выполнить эту операцию над закрытым набором данных"));
    {
        AreaScope scope(workArea());
        const std::string key = ToEngineText(name);
        if (const auto* text = std::get_if<QString>(&value)) {
            // The view passed on points into this string, which has to live until sx_Replace
            // returns.
            const std::string bytes = ToEngineText(*text);
            sx_Replace(key, dataType, std::string_view(bytes));
        } else if (const auto* d = std::get_if<double>(&value); d && dataType == xbase::kReplaceDouble) {
            // Only a double sent as kReplaceDouble is rounded, to the decimals the engine reports
            // for the field in the selected area. A double under another data type goes to the
            // visit below as it is.
            sx_Replace(key, dataType, roundOnText(*d, sx_FieldDecimals(key)));
        } else {
            std::visit(
                [&](const auto& v) {
                    // Text was handled above, but visit instantiates the lambda for every
                    // alternative, so the QString case has to be compiled out here.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, QString>)
                        sx_Replace(key, dataType, v);
                },
                value);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Expressions, search, orders

bool TSouz::EvalLogical(const QString& expression) {
    // An empty expression is answered here and never reaches the evaluator; the numeric and text
    // forms below do the same with 0 and an empty text.
    return !expression.isEmpty() && evalLogical(expression);
}

double TSouz::EvalNumeric(const QString& expression) {
    return expression.isEmpty() ? 0 : evalNumeric(expression);
}

QString TSouz::EvalString(const QString& expression) {
    return expression.isEmpty() ? QString() : evalString(expression);
}

void TSouz::EvalVariant(const QString& expression, TEvalVariant& value) {
    if (expression.isEmpty()) {
        value = QString();
        return;
    }
    // A type outside the four cases leaves value as the caller passed it in.
    switch (evalType(expression)) {
        case xbase::kEvalText:
            value = evalString(expression);
            break;
        case xbase::kEvalNumber:
            value = evalNumeric(expression);
            break;
        case xbase::kEvalLogical:
            value = evalLogical(expression);
            break;
        case xbase::kEvalDate: {
            // The date arrives as text of eight digits: 20240315 is split into 2024, 03 and 15. A
            // blank date, or a text of another length, gives day 0.
            const QString text = evalString(expression).trimmed();
            rtl::DateTime day = 0;
            if (!text.isEmpty() && text.size() == 8)
                rtl::tryEncodeDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt(), day);
            value = TDateValue{day};
            break;
        }
        default:
            break;
    }
}

bool TSouz::LocateExpr(const QString& condition, bool backward, bool continueSearch) {
    // Noted before the jump to the first or last record, so that a search without a hit can return
    // to where the cursor stood. A continued search skips the jump and goes on from the current
    // record.
    const uint32_t start = recNo();
    if (!continueSearch) {
        if (backward)
            last();
        else
            first();
    }
    if (locate(condition, backward, continueSearch))
        return true;
    go(start);
    return false;
}

bool TSouz::SetScopeRange(const QString& low, const QString& high) {
    // A scope is a range of keys in the controlling order, so without an order there is nothing to
    // limit.
    if (activeOrder() == 0)
        return false;
    return setScope(low, high);
}

QString TSouz::CurrentIndexKey() {
    return activeOrder() == 0 ? QString() : indexKey();
}

QString TSouz::TagNameOf(int tagNumber) {
    return active() ? tagName(tagNumber) : QString();
}

void TSouz::CloseIndexes() {
    if (active())
        closeIndexes();
}

bool TSouz::IsEncrypted() {
    return active() && sx_IsEncrypted(workArea());
}

bool TSouz::NoRecords() {
    return recordCount() == 0;
}

void TSouz::DeleteRecord() {
    deleteRecord();
}

// ---------------------------------------------------------------------------------------------------
// After open: password, descriptions, translation, first record, then the dataset's own step

void TSouz::doAfterOpen() {
    if (Crypted && !password().isEmpty() && IsEncrypted()) {
        // Controls stay disabled until refresh has read the data again with the password applied,
        // so they do not show the record in its encrypted form.
        disableControls();
        try {
            applyPassword();
            refresh();
        } catch (...) {
            // Enabled before the rethrow, so that each disable is matched when the password step
            // fails.
            enableControls();
            throw;
        }
        enableControls();
    }
    if (!descriptions_.isEmpty())
        applyDescriptions();
    setTranslate(NeedTranslate);  // for opens that did not come through TryOpen
    first();
    // The base step comes last, so whatever it runs finds the password, the fields and the
    // translation set and the first record current.
    vcl::TableDataset::doAfterOpen();
}

// Hides every field and then shows the described ones in the order of the lines. For example,
// "NAME|Title|20||3" gives the field NAME the label Title, the width 20 and the tag 3 and leaves
// its mask alone. Parts missing at the end of a line read as empty and change nothing.
void TSouz::applyDescriptions() {
    for (int i = 0; i < fieldCount(); ++i)
        field(i)->setVisible(false);
    int position = 0;
    for (const QString& line : descriptions_) {
        const QStringList parts = line.split(u'|');
        const QString name = parts.value(0).trimmed();
        vcl::Field* f = name.isEmpty() ? nullptr : findField(name);
        if (!f)
            continue;
        const QString label = parts.value(1);
        if (!label.trimmed().isEmpty())
            f->setDisplayLabel(label);
        bool ok = false;
        const int width = parts.value(2).trimmed().toInt(&ok);
        if (ok && width > 0)
            f->setDisplayWidth(width);
        const QString mask = parts.value(3);
        if (!mask.trimmed().isEmpty())
            f->setEditMask(mask);
        const int tag = parts.value(4).trimmed().toInt(&ok);
        // Only fields with a positive tag get the text handler. It is attached here, during the
        // open, so OnGetFieldText has to be assigned before the table is opened.
        if (ok && tag > 0) {
            f->setTag(tag);
            if (OnGetFieldText)
                f->setOnGetText(OnGetFieldText);
        }
        f->setVisible(true);
        // The position advances only for fields that were found, so a line naming an absent field
        // leaves no gap.
        moveField(f, position++);
    }
}

// ---------------------------------------------------------------------------------------------------
// Pack and zap

bool TSouz::Pack() {
    return PackOrZap(false);
}

bool TSouz::Zap() {
    return PackOrZap(true);
}

// Works in three guarded stages: the exclusive reopen with the pack or zap, the return to the
// former mode, and the restoring of order, scope and filter. A failure in one stage only makes the
// result false, and the later stages still run.
bool TSouz::PackOrZap(bool zapAll) {
    disableControls();
    const bool wasOpen = active();
    const bool wasExclusive = exclusive();
    const int order = activeOrder();
    const QString top = scopeTop();
    const QString bottom = scopeBottom();
    const QString condition = filter();
    vcl::DatasetEvents& ev = events();
    const vcl::DatasetEvent beforeOpen = ev.beforeOpen, afterOpen = ev.afterOpen;
    const vcl::DatasetEvent beforeClose = ev.beforeClose, afterClose = ev.afterClose;
    // The handlers are detached so that the closing and reopening in here does not look to the
    // caller like a real one.
    ev.beforeOpen = ev.afterOpen = ev.beforeClose = ev.afterClose = nullptr;

    bool ok = true;
    try {
        if (wasOpen && !wasExclusive)
            close();
        if (!active()) {
            setExclusive(true);
            QString message;
            // A table the caller had open is reopened with questions to the user. One that was
            // closed gets a single attempt without questions, and its message is dropped.
            if ((wasOpen ? OpenWithRetry() : TryOpen(message)) != orDone)
                ok = false;
        }
        if (ok) {
            setActiveOrder(0);
            zapAll ? zap() : pack();
        }
    } catch (...) {
        ok = false;
    }
    try {
        // Only a table that was already open exclusively stays open. One that was open shared is
        // closed and reopened shared, and one that was closed ends closed. The exclusive setting
        // is put back while the table is closed, before any reopening.
        if (!(wasOpen && wasExclusive))
            close();
        if (!active())
            setExclusive(wasExclusive);
        if (wasOpen && !active() && OpenWithRetry() != orDone)
            ok = false;
    } catch (...) {
        ok = false;
    }
    ev.beforeOpen = beforeOpen;
    ev.afterOpen = afterOpen;
    ev.beforeClose = beforeClose;
    ev.afterClose = afterClose;
    try {
        if (active()) {
            // The order goes first because the scope is a range of its keys; with order 0 there is
            // no scope to restore.
            setActiveOrder(order);
            if (order != 0)
                setScope(top, bottom);
            setFilter(condition);
        }
    } catch (...) {
        ok = false;
    }
    enableControls();
    return ok;
}
