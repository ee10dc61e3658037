#include "refdata/rates/DBFWorker.h"

#include "core/data/EngineText.h"
#include "core/data/OpenRetry.h"
#include "core/data/RecordFields.h"
#include "core/data/Reindex.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "refdata/rates/CurrencyRec.h"
#include "refdata/rates/Global.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString indexFileOf(const QString& tableName) {
    const qsizetype point = tableName.indexOf(u'.');
    return (point < 0 ? tableName : tableName.left(point)) + u".NTX"_s;
}

// Key expressions compared as the engine reads them: letter case and blanks do not count.
QString plainKey(const QString& key) {
    QString plain = key.toUpper();
    plain.remove(u' ');
    return plain;
}

}  // namespace

DBFWorker::DBFWorker(const TGlobal& log, const QString& folder, const QString& tableName, bool readOnly,
                     bool translate)
    : log_(log),
      tableName_(tableName),
      indexName_(indexFileOf(tableName)),
      readOnly_(readOnly),
      translate_(translate) {
    folder_ = folder;
}

DBFWorker::~DBFWorker() {
    try {
        table_.reset();
    } catch (...) {
    }
}

void DBFWorker::log(const QString& text) const {
    log_.WriteProcessLog(text);
}

bool DBFWorker::Prepare() {
    if (open_)
        return false;
    table_ = std::make_unique<TSouz>();
    table_->events().afterOpen = [this](vcl::TableDataset&) { open_ = true; };
    table_->events().afterClose = [this](vcl::TableDataset&) { open_ = false; };
    table_->setTableType(vcl::TableType::Ntx);
    table_->SetNormalName(JoinNormalName(folder_, tableName_));
    table_->setReadOnly(readOnly_);
    // Shared even for writing: the rates are appended record by record under locks, and the other
    // users' rate cache keeps the table open.
    table_->setExclusive(false);
    table_->NeedTranslate = translate_;
    return true;
}

bool DBFWorker::openIndex() {
    const QString path = JoinNormalName(folder_, indexName_);
    if (!TableFileExists(path))
        return false;
    try {
        TSelectedArea selected(table_->workArea());
        sx_IndexOpen(EngineName(path));
        if (plainKey(FromEngineText(sx_IndexKey())) == QString::fromLatin1(kRateIndexKey))
            return true;
    } catch (const std::exception&) {
        // A damaged file is built again below.
    }
    table_->closeIndexes();
    return false;
}

void DBFWorker::buildIndex() {
    const qsizetype point = indexName_.lastIndexOf(u'.');
    CreateIndexTag(*table_, indexName_.left(point), QString::fromLatin1(kRateIndexKey), QString(), false,
                   translate_, true);
    table_->setTranslate(translate_);
}

void DBFWorker::Open() {
    try {
        log(u"Открытие файла DBF..."_s);
        QString message;
        const int result = table_ ? table_->TryOpen(message) : int(orOtherError);
        if (result == orBusy)
            message = u"Файл \""_s + tableName_ + u"\" занят другим пользователем."_s;
        if (result != orDone)
            throw rtl::Exception(message);
        log(u"Успешно."_s);
        if (!readOnly_) {
            log(u"Открытие файла NTX..."_s);
            if (!openIndex()) {
                log(u"Индексация файла NTX..."_s);
                buildIndex();
            }
            log(u"Успешно."_s);
        }
        count_ = int(table_->recordCount());
        table_->first();
        remember();
    } catch (const std::exception& e) {
        count_ = -1;
        if (table_ && table_->active())
            table_->close();
        throw rtl::Exception(u"Не могу подключиться к базе данных : "_s + folder_ + u"   Таблица : "_s +
                             tableName_ + u" Сообщение об ошибке: "_s + EngineMessage(e));
    }
}

void DBFWorker::Close() {
    try {
        log(u"Закрытие файла DBF..."_s);
        if (table_)
            table_->close();
        log(u"Успешно."_s);
        if (!readOnly_) {
            // The index file closes with its table.
            log(u"Закрытие файла NTX..."_s);
            log(u"Успешно."_s);
        }
        count_ = -1;
    } catch (const std::exception&) {
        count_ = -1;
        throw rtl::Exception(u"Не могу отключиться от базы данных"_s);
    }
}

void DBFWorker::remember() {
    current_ = int(table_->recNo());
}

void DBFWorker::First() {
    if (open_) {
        table_->first();
        remember();
    }
}

void DBFWorker::Next() {
    if (open_) {
        table_->next();
        remember();
    }
}

void DBFWorker::Prior() {
    if (open_) {
        table_->prior();
        remember();
    }
}

void DBFWorker::Last() {
    if (open_) {
        table_->last();
        remember();
    }
}

int DBFWorker::GoTo(int recNo) {
    if (!open_ || recNo < 0)
        return -1;
    table_->go(uint32_t(recNo));
    remember();
    return current_;
}

bool DBFWorker::Eof() {
    return open_ && table_->eof();
}

bool DBFWorker::Bof() {
    return open_ && table_->bof();
}

int DBFWorker::Query(const QString& expression) {
    if (!open_)
        return -1;
    TSelectedArea selected(table_->workArea());
    count_ = int(sx_Query(ToEngineText(expression)));
    return 1;
}

std::unique_ptr<TCurrencyRec> DBFWorker::ReadRecord() {
    if (!open_)
        return nullptr;
    auto rec = std::make_unique<TCurrencyRec>();
    const auto read = [this](const QString& name, auto take) {
        try {
            take(table_->fieldByName(name));
        } catch (const std::exception&) {
            throw rtl::Exception(u"Возникли проблемы при чтении DBF-таблицы. Поле : "_s + name);
        }
    };
    read(u"KOD"_s, [&](const vcl::Field& f) { rec->Code = f.asString().trimmed(); });
    read(u"KOL"_s, [&](const vcl::Field& f) { rec->Units = f.asInteger(); });
    read(u"OKURS"_s, [&](const vcl::Field& f) { rec->Rate = f.asFloat(); });
    read(u"DATA"_s, [&](const vcl::Field& f) { rec->Date = rtl::DateTime(f.asDate()); });
    return rec;
}

bool DBFWorker::AppendRecord(const TCurrencyRec& rec) {
    if (!open_)
        return false;
    // Every value is set before the post, so the record reaches the file whole or not at all.
    table_->append();
    try {
        table_->fieldByName(u"KOD"_s).setAsString(rec.Code);
        table_->fieldByName(u"KOL"_s).setAsInteger(rec.Units);
        table_->fieldByName(u"OKURS"_s).setAsFloat(rec.Rate);
        table_->fieldByName(u"DATA"_s).setAsDate(int64_t(rec.Date));
        table_->post();
    } catch (...) {
        table_->cancel();
        throw;
    }
    return true;
}
