/*
 * Runs a dataset over one work area of the engine, whose number is area_; the engine calls act on
 * the selected area, so methods put an AreaGuard around them. Changes to an existing record go
 * straight into the engine's record and are undone by reading it again, while a new record exists
 * only in insertValues_ until post() appends it. Moves and most other operations first settle an
 * unfinished edit through checkBrowseMode(), then work in the area, and tell the data sources
 * after the guard's block has ended. Fields are built at open and destroyed at close.
 */
#include "platform/vcl/Dataset.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/DatasetAreaGuard.h"
#include "platform/win/PathResolver.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/dbf/FieldCodec.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace vcl {

namespace {

// Text crosses into the engine in the program's code page; the engine translates it further for tables
// kept in the OEM code page.
std::string bytes(const QString& s) {
    return win::fromQString(s, win::CodePage::Cp1251);
}
QString text(std::string_view b) {
    return win::toQString(b, win::CodePage::Cp1251);
}

// An alias the engine has free: the file's name, cut to eight characters of letters, digits and "_",
// with "_" and a counter added while that is taken (two datasets over one table).
std::string freeAlias(const QString& file) {
    // For price-list.dbf the base becomes PRICE_LI; a second dataset on it gets PRICE_LI_1 and a
    // third PRICE_LI_2, so the counter may take the alias past eight characters.
    QString base = QFileInfo(file).completeBaseName().left(8).toUpper();
    for (QChar& c : base) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = u'_';
    }
    // An alias has to start with a letter: 2024.dbf gives T2024, and a name of five Cyrillic
    // letters, turned to underscores above, gives T and five underscores.
    if (base.isEmpty() || !base[0].isLetter())
        base.prepend(u'T');
    std::string alias = base.toStdString();
    for (int n = 1; sx_WorkArea(alias) != 0; ++n)
        alias = base.toStdString() + "_" + std::to_string(n);
    return alias;
}

}  // namespace

TableDataset::TableDataset(QObject* owner) : CustomDataset(owner) {}

TableDataset::~TableDataset() {
    // Closing from the destructor tells nobody: the owner of the events may be gone already.
    events_ = DatasetEvents{};
    // close() still calls setState and dataEvent; with the list emptied they reach no one.
    detachSources();
    // An exception leaving a destructor would end the program, so a failing close is only logged.
    try {
        close();
    } catch (const std::exception& e) {
        qWarning("Closing %s: %s", qPrintable(filePath()), e.what());
    }
}

// ----------------------------------------------------------------------------------------- settings

namespace {
[[noreturn]] void openDatasetRefuses() {
    throw DatabaseError(QStringLiteral("Невозможно выполнить эту операцию над открытым набором данных"));
}
}  // namespace

void TableDataset::setDatabaseName(const QString& folder) {
    // The folder, name, type and open mode are used when open() runs. Changing them under an open
    // table would make them describe something other than what the area holds, so these setters
    // refuse.
    if (active())
        openDatasetRefuses();
    folder_ = folder;
}

void TableDataset::setTableName(const QString& name) {
    if (active())
        openDatasetRefuses();
    table_ = name;
}

QString TableDataset::filePath() const {
    // Either kind of slash at the end of the folder is accepted as it is. A folder of data gives
    // data/t.dbf, and an empty folder gives the bare table name.
    if (folder_.isEmpty() || folder_.endsWith(u'/') || folder_.endsWith(u'\\'))
        return folder_ + table_;
    return folder_ + u'/' + table_;
}

void TableDataset::setTableType(TableType t) {
    if (active())
        openDatasetRefuses();
    type_ = t;
}

void TableDataset::setExclusive(bool on) {
    if (active())
        openDatasetRefuses();
    exclusive_ = on;
}

void TableDataset::setReadOnly(bool on) {
    if (active())
        openDatasetRefuses();
    readOnly_ = on;
}

void TableDataset::setTranslate(bool on) {
    // Unlike the open mode, translation may change while the table is open. The texts then read
    // differently, so the sources are told to fetch the whole data again.
    translate_ = on;
    if (!active())
        return;
    {
        AreaGuard g(area_);
        sx_SetTranslate(on);
    }
    dataEvent(nullptr);
}

void TableDataset::applyPassword() {
    requireActive("applyPassword");
    AreaGuard g(area_);
    sx_SetPassword(bytes(password_));
}

bool TableDataset::isEncrypted() const {
    return active() && sx_IsEncrypted(area_);
}

// ------------------------------------------------------------------------------------- open, close

void TableDataset::requireActive(const char*) const {
    if (!active())
        throw DatabaseError(QStringLiteral("Невозможно выполнить эту операцию над закрытым набором данных"));
}

void TableDataset::requireEditing() const {
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        throw DatabaseError(QStringLiteral("Набор данных не находится в режиме редактирования или вставки"));
}

void TableDataset::open() {
    if (active())
        return;
    fire(events_.beforeOpen);
    // A stored name may differ from the file's in letter case, and a stored folder may be a Windows one.
    const QString path = QString::fromStdString(win::resolvePath(filePath().toStdString()));
    if (!QFileInfo(path).isFile())
        throw FileOpenError(QStringLiteral("Не удается открыть файл \"%1\"").arg(path));
    const int mode = readOnly_    ? xbase::kOpenReadOnly
                     : exclusive_ ? xbase::kOpenExclusive
                                  : xbase::kOpenShared;
    const int driver = type_ == TableType::Ntx ? xbase::kDriverNtx : xbase::kDriverCdx;
    // The area selected before is remembered because opening selects the new one; success and both
    // failure paths select it again, so code working in another area is not disturbed.
    const int previous = sx_WorkArea("");
    try {
        area_ = sx_Use(QFile::encodeName(path).toStdString(), freeAlias(path), mode, driver);
    } catch (const xbase::EngineError& e) {
        sx_Select(previous);
        // Only the engine's open error becomes FileOpenError; its other errors pass on with their
        // code intact.
        if (e.code() == xbase::kErrOpen)
            throw FileOpenError(
                QStringLiteral("Не удается открыть файл \"%1\". %2").arg(path, QString::fromUtf8(e.what())));
        throw;
    }
    // The steps depend on their order: index files are opened before a tag is looked up among
    // them, and the order and filter are set before going to the top, so that the first record is
    // the first one under both. A failure at any step closes the area again, and as the state has
    // not changed yet, the dataset is simply still closed.
    try {
        sx_SetTranslate(translate_);
        if (type_ == TableType::None)
            sx_CloseIndexes();
        for (const QString& index : extraIndexes_)
            sx_IndexOpen(QFile::encodeName(index).toStdString());
        if (!indexName_.isEmpty()) {
            const int order = sx_TagArea(indexName_.toStdString());
            if (order == 0)
                throw DatabaseError(QStringLiteral("Индекс '%1' не найден").arg(indexName_));
            sx_SetOrder(order);
        }
        if (!filter_.trimmed().isEmpty())
            sx_SetFilter(bytes(filter_));
        sx_GoTop();
        buildFields();
    } catch (...) {
        sx_Close();
        area_ = 0;
        fields_.clear();
        sx_Select(previous);
        throw;
    }
    sx_Select(previous);
    // The fields must exist by now, since sources and handlers told of the new state may read them
    // at once.
    setState(DatasetState::Browse);
    // The record filter reads the fields, which only an open dataset has.
    if (filtered_ && onFilterRecord_) {
        AreaGuard g(area_);
        installRecordFilter();
        // The earlier move to the top ran without the record filter and may have stopped on a
        // record that it rejects.
        sx_GoTop();
    }
    dataEvent(nullptr);
    doAfterOpen();
}

void TableDataset::doAfterOpen() {
    fire(events_.afterOpen);
    if (!isEmpty())
        fire(events_.afterScroll);
}

void TableDataset::close() {
    if (!active())
        return;
    // Fired while the table is still open, so a handler can read the current record.
    fire(events_.beforeClose);
    {
        // Only an edit needs undoing in the engine; an insert has written nothing to the file, and
        // dropping insertValues_ below is enough.
        AreaGuard g(area_);
        // Changes not posted are dropped, as closing a dataset drops them.
        if (state() == DatasetState::Edit) {
            rereadRecord();
        }
        sx_Close();
    }
    area_ = 0;
    lockedRecord_ = 0;
    modified_ = false;
    insertValues_.clear();
    // This destroys the Field objects, so a Field pointer obtained earlier must not be used after
    // a close, even if the same table is opened again.
    fields_.clear();
    setState(DatasetState::Inactive);
    dataEvent(nullptr);
    fire(events_.afterClose);
}

void TableDataset::buildFields() {
    fields_.clear();
    const int count = sx_FieldCount();
    // The engine counts fields from 1. That number stays with the Field as fieldNo() and is what
    // ties it to its slot in insertValues_, whatever its place in fields_.
    for (int n = 1; n <= count; ++n) {
        const std::string name = sx_FieldName(n);
        const std::string type = sx_FieldType(name);
        fields_.push_back(std::make_unique<Field>(*this, n, QString::fromStdString(name),
                                                  type.empty() ? 'C' : type[0], sx_FieldWidth(name),
                                                  sx_FieldDecimals(name)));
    }
}

// -------------------------------------------------------------------------------------------- fields

Field* TableDataset::field(int index) const {
    return index >= 0 && index < fieldCount() ? fields_[size_t(index)].get() : nullptr;
}

Field* TableDataset::findField(const QString& name) const {
    const QString wanted = name.trimmed();
    for (const auto& f : fields_) {
        if (f->fieldName().compare(wanted, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& TableDataset::fieldByName(const QString& name) const {
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Поле '%1' не найдено").arg(name));
}

int TableDataset::indexOf(const Field* f) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].get() == f)
            return int(i);
    }
    return -1;
}

QStringList TableDataset::fieldNames() const {
    QStringList names;
    for (const auto& f : fields_)
        names << f->fieldName();
    return names;
}

QVariant TableDataset::fieldValue(const QString& name) const {
    const Field& f = fieldByName(name);
    const FieldValue v = f.value();
    switch (f.dataType()) {
        case 'C':
        case 'M':
            return f.asString();
        case 'L':
            return v.blank ? QVariant() : QVariant(v.logical);
        case 'D':
            return v.blank ? QVariant() : QVariant(QDate::fromString(v.text, u"yyyyMMdd"));
        default:
            return f.isNumeric() && !v.blank ? QVariant(v.number) : QVariant();
    }
}

void TableDataset::setFieldValue(const QString& name, const QVariant& value) {
    Field& f = fieldByName(name);
    if (value.isNull())
        return f.clear();
    // Only pairs that fit are passed on typed; the rest goes through the field's text conversion.
    // A QDate of 5 March 2024 reaches a date field as 20240305, and the integer 7 is set as 7.0 in
    // a numeric field but as the text 7 in a character field.
    if (f.dataType() == 'L' && value.typeId() == QMetaType::Bool)
        return f.setAsBoolean(value.toBool());
    if (f.dataType() == 'D' && value.typeId() == QMetaType::QDate) {
        FieldValue v;
        v.text = value.toDate().toString(u"yyyyMMdd");
        v.blank = false;
        return writeValue(f, v);
    }
    const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double ||
                        value.typeId() == QMetaType::LongLong;
    if (f.isNumeric() && number)
        return f.setAsFloat(value.toDouble());
    f.setAsString(value.toString());
}

void TableDataset::moveField(Field* f, int index) {
    const int from = indexOf(f);
    if (from < 0)
        return;
    // The index is the place after the move: with A, B, C, D, moving A to 2 first leaves B, C, D
    // and then gives B, C, A, D. Only the order of fields_ changes; the field numbers, and with
    // them pending values and engine access, stay as they were.
    const int to = std::clamp(index, 0, fieldCount() - 1);
    auto moved = std::move(fields_[size_t(from)]);
    fields_.erase(fields_.begin() + from);
    fields_.insert(fields_.begin() + to, std::move(moved));
}

FieldValue TableDataset::readValue(const Field& f) const {
    FieldValue v;
    if (state() == DatasetState::Insert) {
        const auto& pending = insertValues_[size_t(f.fieldNo() - 1)];
        if (pending)
            return *pending;
        if (f.dataType() == 'B' || f.dataType() == 'I' || f.dataType() == 'Y')
            v.blank = false;
        return v;
    }
    if (!active())
        return v;
    AreaGuard g(area_);
    const std::string name = f.fieldName().toStdString();
    const std::string raw = sx_GetString(name);
    switch (f.dataType()) {
        case 'N':
        case 'F':
            v.number = sx_GetDouble(name);
            // The number alone cannot tell a blank field from a stored zero; the raw text can.
            v.blank = QByteArray::fromStdString(raw).trimmed().isEmpty();
            break;
        case 'B':
        case 'I':
        case 'Y':
            v.number = sx_GetDouble(name);
            v.blank = false;
            break;
        case 'D':
            // A text that gives no day number counts as a blank date.
            v.blank = xbase::julianFromDtos(raw) == 0;
            v.text = v.blank ? QString() : QString::fromLatin1(raw);
            break;
        case 'L':
            // Only T, Y, F and N in either case count as a value; a space or a question mark, for
            // example, reads as blank.
            v.blank = raw.empty() || (raw[0] != 'T' && raw[0] != 't' && raw[0] != 'Y' && raw[0] != 'y' &&
                                      raw[0] != 'F' && raw[0] != 'f' && raw[0] != 'N' && raw[0] != 'n');
            v.logical = !v.blank && xbase::parseLogical(raw[0]);
            break;
        default:
            v.text = text(raw);
            v.blank = v.text.trimmed().isEmpty();
            break;
    }
    return v;
}

// Writes into the selected area, so the caller must hold an AreaGuard. It neither checks the state
// nor tells the sources; writeValue() and post() see to that.
void TableDataset::applyValue(const Field& f, const FieldValue& v) {
    const std::string name = f.fieldName().toStdString();
    switch (f.dataType()) {
        case 'N':
        case 'F':
        case 'B':
        case 'Y':
            // A blank is sent as an empty text, because sending the number would store a value.
            if (v.blank)
                sx_Replace(name, xbase::kReplaceText, std::string_view());
            else
                sx_Replace(name, xbase::kReplaceDouble, v.number);
            break;
        case 'I':
            // Rounds to the nearest whole number with halves away from zero: 2.5 is stored as 3
            // and -2.5 as -3.
            sx_Replace(name, xbase::kReplaceLong, static_cast<int64_t>(std::llround(v.number)));
            break;
        case 'D':
            sx_Replace(name, xbase::kReplaceText,
                       std::string_view(v.blank ? std::string() : v.text.toStdString()));
            break;
        case 'L':
            if (v.blank)
                sx_Replace(name, xbase::kReplaceText, std::string_view());
            else
                sx_Replace(name, xbase::kReplaceLogical, v.logical);
            break;
        case 'M': {
            // Kept in a variable because the view passed to the engine only points at these bytes.
            const std::string b = bytes(v.text);
            sx_Replace(name, xbase::kReplaceMemo, std::string_view(b));
            break;
        }
        default: {
            const std::string b = bytes(v.text);
            sx_Replace(name, xbase::kReplaceText, std::string_view(b));
            break;
        }
    }
}

void TableDataset::writeValue(Field& f, const FieldValue& v) {
    requireEditing();
    // An edit changes the engine's record at once, under the lock taken by edit(); an insert only
    // fills the field's slot until post().
    if (state() == DatasetState::Insert) {
        insertValues_[size_t(f.fieldNo() - 1)] = v;
    } else {
        AreaGuard g(area_);
        applyValue(f, v);
    }
    // This mark makes checkBrowseMode() post the record instead of cancelling it.
    modified_ = true;
    dataEvent(&f);
}

// ------------------------------------------------------------------------------------------ position

void TableDataset::scrollBy(const std::function<void()>& move) {
    requireActive("scroll");
    // Settles the record being left before anything moves. If posting it throws, neither the
    // events nor the move below take place and the edit stays open.
    checkBrowseMode();
    fire(events_.beforeScroll);
    {
        AreaGuard g(area_);
        move();
    }
    dataEvent(nullptr);
    fire(events_.afterScroll);
}

void TableDataset::first() {
    scrollBy([] { sx_GoTop(); });
}
void TableDataset::last() {
    scrollBy([] { sx_GoBottom(); });
}
void TableDataset::next() {
    scrollBy([] { sx_Skip(1); });
}
void TableDataset::prior() {
    scrollBy([] { sx_Skip(-1); });
}
void TableDataset::moveBy(int64_t count) {
    scrollBy([count] { sx_Skip(count); });
}
void TableDataset::go(uint32_t recNo) {
    scrollBy([recNo] { sx_Go(recNo); });
}

bool TableDataset::eof() const {
    if (!active())
        return true;
    AreaGuard g(area_);
    return sx_Eof();
}

bool TableDataset::bof() const {
    if (!active())
        return true;
    AreaGuard g(area_);
    return sx_Bof();
}

bool TableDataset::isEmpty() const {
    if (!active())
        return true;
    // A record being inserted counts, even when the file has none yet.
    if (state() == DatasetState::Insert)
        return false;
    AreaGuard g(area_);
    return sx_Eof() && sx_Bof();
}

uint32_t TableDataset::recNo() const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    // During an insert this is still the record the engine stood on before, as the new one gets
    // its number only in post().
    return sx_RecNo();
}

uint32_t TableDataset::recordCount() const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    return sx_RecCount();
}

uint32_t TableDataset::queryCount() const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    return sx_QueryRecCount();
}

uint32_t TableDataset::visibleCount() const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    return sx_Count();
}

uint32_t TableDataset::visibleCountUpTo(uint32_t limit) const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    return sx_CountUpTo(limit);
}

bool TableDataset::showsNone() const {
    if (!active())
        return true;
    AreaGuard g(area_);
    return sx_NoneVisible();
}

// ------------------------------------------------------------------------------------------- editing

void TableDataset::rereadRecord() {
    // Loads the record from the file again, which drops changes not yet committed; cancel, close
    // and a failed post rely on this to undo.
    if (xbase::WorkArea* a = xbase::workAreas().find(area_))
        a->table().reread();
}

void TableDataset::lockRefused(uint32_t rec) const {
    // Thrown as an engine error with the record-locked code, so a caller can handle it by that
    // code like other errors of the engine.
    throw xbase::EngineError(xbase::kErrRecordLocked,
                             QStringLiteral("Запись %1 файла \"%2\" заблокирована другим пользователем")
                                 .arg(rec)
                                 .arg(filePath())
                                 .toStdString(),
                             QFile::encodeName(filePath()).toStdString());
}

void TableDataset::releaseLock() {
    // Zero means that no lock is held. The unlock acts on the selected area, so this is called
    // under an AreaGuard.
    if (lockedRecord_ != 0)
        sx_Unlock(lockedRecord_);
    lockedRecord_ = 0;
}

void TableDataset::checkBrowseMode() {
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        return;
    // An edit or insert in which nothing was set leaves no trace, while a modified one is saved.
    // post() may throw, for instance from a beforePost handler, and the caller's operation is then
    // abandoned.
    if (modified_)
        post();
    else
        cancel();
}

void TableDataset::edit() {
    requireActive("edit");
    if (state() == DatasetState::Edit || state() == DatasetState::Insert)
        return;
    if (readOnly_)
        throw DatabaseError(QStringLiteral("Невозможно изменить набор данных только для чтения"));
    // With no record to edit, editing turns into inserting, so the state afterwards may be Insert
    // rather than Edit.
    if (isEmpty())
        return append();
    fire(events_.beforeEdit);
    {
        // The lock comes before the change of state: when it is refused, the dataset stays in
        // Browse with nothing to undo.
        AreaGuard g(area_);
        const uint32_t rec = sx_RecNo();
        // Taking the lock reads the record again, so the edit starts from what is in the file now.
        if (!sx_Rlock(rec))
            lockRefused(rec);
        lockedRecord_ = rec;
    }
    modified_ = false;
    setState(DatasetState::Edit);
    // The record may have changed in the file since it was last shown, so the sources fetch it
    // again.
    dataEvent(nullptr);
    fire(events_.afterEdit);
}

void TableDataset::append() {
    requireActive("append");
    checkBrowseMode();
    if (readOnly_)
        throw DatabaseError(QStringLiteral("Невозможно изменить набор данных только для чтения"));
    fire(events_.beforeInsert);
    fire(events_.beforeScroll);
    // One empty slot per field, made before the state changes, because readValue() looks into this
    // list as soon as the state is Insert and sources react to the new state at once.
    insertValues_.assign(fields_.size(), std::nullopt);
    modified_ = false;
    setState(DatasetState::Insert);
    // The state is already Insert, so the handler can set defaults, and the sources are told only
    // afterwards and see them. Setting a default marks the record as modified, so moving away then
    // posts it even if the user typed nothing.
    fire(events_.onNewRecord);
    dataEvent(nullptr);
    fire(events_.afterInsert);
    fire(events_.afterScroll);
}

void TableDataset::post() {
    requireActive("post");
    requireEditing();
    // A handler can stop the post by throwing; nothing has been written yet and the editing goes
    // on.
    fire(events_.beforePost);
    {
        AreaGuard g(area_);
        if (state() == DatasetState::Edit) {
            // The values are already in the engine's record, so an edit needs only the commit. If
            // that throws, the state stays Edit and the lock is kept for another try.
            sx_Commit();
            releaseLock();
        } else {
            sx_AppendBlank();
            const uint32_t rec = sx_RecNo();
            try {
                // Fields that were not set are skipped and keep what the blank record gave them.
                // Slots are found by field number, because fields_ may have been reordered.
                for (const auto& f : fields_) {
                    const auto& v = insertValues_[size_t(f->fieldNo() - 1)];
                    if (v)
                        applyValue(*f, *v);
                }
                sx_Commit();
            } catch (...) {
                // The new record is already in the file: it goes as deleted rather than half-filled, and
                // the values stay for another try.
                rereadRecord();
                sx_Delete();
                sx_Commit();
                sx_Unlock(rec);
                throw;
            }
            // The appended record is unlocked by its own number; lockedRecord_ belongs to edits
            // and is not used here.
            sx_Unlock(rec);
        }
    }
    insertValues_.clear();
    modified_ = false;
    setState(DatasetState::Browse);
    dataEvent(nullptr);
    fire(events_.afterPost);
}

void TableDataset::cancel() {
    if (state() != DatasetState::Edit && state() != DatasetState::Insert)
        return;
    fire(events_.beforeCancel);
    // Only an edit touched the engine: its record is read again before the lock is given up, so
    // nobody else can change it in between. A cancelled insert just loses its pending values.
    if (state() == DatasetState::Edit) {
        AreaGuard g(area_);
        rereadRecord();
        releaseLock();
    }
    insertValues_.clear();
    modified_ = false;
    setState(DatasetState::Browse);
    dataEvent(nullptr);
    fire(events_.afterCancel);
}

void TableDataset::deleteRecord() {
    requireActive("delete");
    // The record being inserted is not in the file, so deleting it means dropping it, with the
    // cancel events instead of the delete ones.
    if (state() == DatasetState::Insert)
        return cancel();
    if (isEmpty())
        throw DatabaseError(QStringLiteral("Невозможно выполнить эту операцию над пустым набором данных"));
    if (readOnly_)
        throw DatabaseError(QStringLiteral("Невозможно изменить набор данных только для чтения"));
    fire(events_.beforeDelete);
    fire(events_.beforeScroll);
    {
        AreaGuard g(area_);
        const uint32_t rec = sx_RecNo();
        // An edit already holds the lock; its unposted changes are dropped first, so the record is
        // marked deleted with the content it has in the file. Otherwise the lock is taken here,
        // and in both cases it is released by number below.
        if (state() == DatasetState::Edit) {
            rereadRecord();
        } else if (!sx_Rlock(rec)) {
            lockRefused(rec);
        }
        sx_Delete();
        sx_Commit();
        sx_Unlock(rec);
        lockedRecord_ = 0;
        // A hidden deleted record is left for the next one, as a dataset leaves a deleted row.
        if (xbase::environment().hideDeleted) {
            // Deleting record 2 of 3 moves to 3. Deleting record 3 runs past the end, so the
            // position goes back to the last visible record, 2.
            sx_Skip(1);
            if (sx_Eof())
                sx_GoBottom();
        }
    }
    modified_ = false;
    setState(DatasetState::Browse);
    dataEvent(nullptr);
    fire(events_.afterDelete);
    fire(events_.afterScroll);
}

void TableDataset::refresh() {
    requireActive("refresh");
    checkBrowseMode();
    fire(events_.beforeRefresh);
    {
        AreaGuard g(area_);
        rereadRecord();
    }
    dataEvent(nullptr);
    fire(events_.afterRefresh);
}

QByteArray TableDataset::recordBuffer() const {
    requireActive("record");
    AreaGuard g(area_);
    // The record being inserted has no buffer in the engine yet, so a blank one is given, without
    // the pending values.
    if (state() == DatasetState::Insert) {
        xbase::WorkArea* a = xbase::workAreas().find(area_);
        return a ? QByteArray::fromStdString(a->table().blankRecord()) : QByteArray();
    }
    return QByteArray::fromStdString(sx_GetRecord());
}

void TableDataset::putRecordBuffer(const QByteArray& record) {
    requireActive("record");
    // In Browse, requireEditing() throws its own error; only an insert gets past it to the second
    // one.
    if (state() != DatasetState::Edit) {
        requireEditing();
        throw DatabaseError(QStringLiteral("Запись вставляется: её нельзя записать целиком до сохранения"));
    }
    {
        AreaGuard g(area_);
        // The buffer replaces the whole record byte for byte, so its length has to equal the
        // table's record length.
        if (record.size() != sx_RecSize())
            throw DatabaseError(QStringLiteral("Длина записи %1 не совпадает с длиной записи таблицы %2")
                                    .arg(record.size())
                                    .arg(sx_RecSize()));
        sx_PutRecord(std::string_view(record.constData(), size_t(record.size())));
    }
    modified_ = true;
    dataEvent(nullptr);
}

// -------------------------------------------------------------------------------- orders and filter

int TableDataset::activeOrder() const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    return sx_IndexOrd();
}

void TableDataset::setActiveOrder(int order) {
    requireActive("order");
    checkBrowseMode();
    {
        AreaGuard g(area_);
        sx_SetOrder(order);
        // Remembered by name, so that closing and opening again restores the same order.
        indexName_ = QString::fromStdString(sx_TagName(order));
    }
    dataEvent(nullptr);
}

QString TableDataset::indexName() const {
    return active() ? tagName(activeOrder()) : indexName_;
}

void TableDataset::setIndexName(const QString& tag) {
    // While closed the tag is only stored; open() looks it up and fails if the table lacks it.
    if (!active()) {
        indexName_ = tag;
        return;
    }
    // A blank name asks for order 0, while a 0 from the lookup means that the tag does not exist,
    // so the two are told apart below.
    const int order = tag.trimmed().isEmpty() ? 0 : tagOrder(tag);
    if (order == 0 && !tag.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Индекс '%1' не найден").arg(tag));
    setActiveOrder(order);
}

QString TableDataset::indexKey() const {
    if (!active())
        return QString();
    AreaGuard g(area_);
    return text(sx_IndexKey());
}

QString TableDataset::tagName(int order) const {
    if (!active() || order <= 0)
        return QString();
    AreaGuard g(area_);
    return QString::fromStdString(sx_TagName(order));
}

int TableDataset::tagOrder(const QString& tag) const {
    if (!active())
        return 0;
    AreaGuard g(area_);
    return sx_TagArea(tag.trimmed().toStdString());
}

bool TableDataset::setScope(const QString& low, const QString& high) {
    requireActive("scope");
    checkBrowseMode();
    bool accepted = false;
    {
        AreaGuard g(area_);
        accepted = sx_SetScope(bytes(low), bytes(high));
        // The current record may lie outside the new range, so the position goes to its first
        // record. A refused scope changes no position and sends no notice.
        if (accepted)
            sx_GoTop();
    }
    if (accepted)
        dataEvent(nullptr);
    return accepted;
}

QString TableDataset::scopeTop() const {
    if (!active())
        return QString();
    AreaGuard g(area_);
    return text(sx_GetScope(xbase::kScopeTop));
}

QString TableDataset::scopeBottom() const {
    if (!active())
        return QString();
    AreaGuard g(area_);
    return text(sx_GetScope(xbase::kScopeBottom));
}

void TableDataset::closeIndexes() {
    if (!active())
        return;
    AreaGuard g(area_);
    sx_CloseIndexes();
}

int TableDataset::openIndex(const QString& file) {
    requireActive("index");
    checkBrowseMode();
    int orders = 0;
    {
        AreaGuard g(area_);
        orders = sx_IndexOpen(win::resolvePath(file.toStdString()));
    }
    dataEvent(nullptr);
    return orders;
}

QString TableDataset::filter() const {
    if (!active())
        return filter_;
    AreaGuard g(area_);
    return text(sx_DBFilter());
}

void TableDataset::setFilter(const QString& condition) {
    // A condition set while closed is not checked here; if the engine refuses it, open() fails.
    if (!active()) {
        filter_ = condition;
        return;
    }
    checkBrowseMode();
    {
        AreaGuard g(area_);
        // A condition the engine refuses leaves the one in force, here as in the engine.
        sx_SetFilter(bytes(condition));
        filter_ = condition;
        sx_GoTop();
    }
    dataEvent(nullptr);
}

bool TableDataset::locate(const QString& condition, bool backward, bool continueSearch) {
    requireActive("locate");
    checkBrowseMode();
    fire(events_.beforeScroll);
    uint32_t found = 0;
    {
        AreaGuard g(area_);
        found = sx_Locate(bytes(condition), backward, continueSearch);
    }
    // beforeScroll has already fired, as the outcome was not known then; a search without a match
    // ends here, with no notice and no afterScroll.
    if (found == 0)
        return false;
    dataEvent(nullptr);
    fire(events_.afterScroll);
    return true;
}

bool TableDataset::seek(const QString& key) {
    bool found = false;
    // Goes through the common scroll path, so unlike locate() it tells the sources and fires
    // afterScroll on a miss too.
    scrollBy([&] { found = sx_Seek(bytes(key)); });
    return found;
}

bool TableDataset::evalLogical(const QString& expression) const {
    requireActive("eval");
    // The expression is worked out in this dataset's area, so the field names in it refer to the
    // current record here.
    AreaGuard g(area_);
    return sx_EvalLogical(bytes(expression));
}

double TableDataset::evalNumeric(const QString& expression) const {
    requireActive("eval");
    AreaGuard g(area_);
    return sx_EvalNumeric(bytes(expression));
}

QString TableDataset::evalString(const QString& expression) const {
    requireActive("eval");
    AreaGuard g(area_);
    return text(sx_EvalString(bytes(expression)));
}

int TableDataset::evalType(const QString& expression) const {
    requireActive("eval");
    AreaGuard g(area_);
    return sx_EvalTest(bytes(expression));
}

void TableDataset::pack() {
    requireActive("pack");
    checkBrowseMode();
    {
        AreaGuard g(area_);
        // Packing removes the deleted records and renumbers the rest, so record numbers kept from
        // before no longer apply and the position starts again at the top.
        sx_Pack();
        sx_GoTop();
    }
    dataEvent(nullptr);
}

void TableDataset::zap() {
    requireActive("zap");
    checkBrowseMode();
    {
        AreaGuard g(area_);
        // Removes all records but keeps the structure, so the fields built at open stay valid.
        sx_Zap();
        sx_GoTop();
    }
    dataEvent(nullptr);
}

}  // namespace vcl
