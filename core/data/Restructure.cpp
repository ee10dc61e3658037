/*
 * Checks the work tables against the structures described in DBNAMES.DBF and rebuilds those that
 * differ, behind a window that shows the progress. The window starts a thread and gives the worker
 * its folders; CheckAndRebuild there checks the whole list first and only then rebuilds the tables
 * noted as different. A rebuild creates a "_tmp" table, copies the records field by field and
 * swaps the files. The worker touches no widget: it reports by signals, and a message holds it
 * until the user has answered. Its result flags are read after Finished, before the thread is
 * stopped and the worker deleted.
 */
#include "core/data/Restructure.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/EngineText.h"
#include "core/data/LTable.h"
#include "core/data/TableReplace.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kRepeat = QStringLiteral(
    "В процессе работы возникли непредвиденные ошибки. Процесс проверки рабочих таблиц следует повторить! "
    "(перед началом проверки ОБЯЗАТЕЛЬНО закройте ВСЕ открытые в программе документы!!!)");
// The window is made lower by this much, grows by it when the work starts and shrinks again on
// SmallHeight: 283, then 360, then 283.
constexpr int kHeightStep = 77;

QString withBackslash(const QString& folder) {
    // An empty folder stays empty; a backslash alone would turn the bare file name into a path
    // from the root.
    if (folder.isEmpty() || folder.endsWith(u'\\'))
        return folder;
    return folder + u'\\';
}

QString realPath(const QString& stored) {
    return RealPath(stored);
}

int fieldDecimals(TLTable& table, const QString& field) {
    // sx_FieldDecimals reads the selected work area, so the table's area is selected for the call.
    // The earlier one is selected again afterwards, unless there was none or it was the same.
    const int previous = sx_Select(table.WorkArea());
    const int decimals = sx_FieldDecimals(ToEngineText(field));
    if (previous > 0 && previous != table.WorkArea())
        sx_Select(previous);
    return decimals;
}

bool isNumberText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

}  // namespace

// The tables are checked in this order, and rebuilt in it too. The names carry no extension and
// are looked up in the catalogue under DBNAME or USERFILE.
const QStringList& RestructWorkTables() {
    static const QStringList names = {
        QStringLiteral("ARCHIV"),   QStringLiteral("ARCH_TOV"), QStringLiteral("ARCH_G47"),
        QStringLiteral("ARCH_GRB"), QStringLiteral("ARCH_OB"),  QStringLiteral("USEROSN"),
        QStringLiteral("USERTOV"),  QStringLiteral("USERG47"),  QStringLiteral("USERGB"),
        QStringLiteral("USERBACK"), QStringLiteral("REG_TI"),   QStringLiteral("REG_IN"),
        QStringLiteral("FIO_DECL"), QStringLiteral("ARCH_D1"),  QStringLiteral("ARCH_DG1"),
        QStringLiteral("ARCH_DT1"), QStringLiteral("USERDTS1"), QStringLiteral("USERDTG1"),
        QStringLiteral("USERDTT1"), QStringLiteral("ARCH_D2"),  QStringLiteral("ARCH_DG2"),
        QStringLiteral("ARCH_DT2"), QStringLiteral("USERDTS2"), QStringLiteral("USERDTG2"),
        QStringLiteral("USERDTT2"), QStringLiteral("ARCH_K"),   QStringLiteral("ARCH_K_T"),
        QStringLiteral("USERKTS"),  QStringLiteral("USERKTT"),  QStringLiteral("ARCH_OPT"),
        QStringLiteral("ARCH_OP"),  QStringLiteral("USEROPT"),  QStringLiteral("USEROP")};
    return names;
}

TDescribedField DescribedField(const QString& line) {
    TDescribedField f;
    // A line has fixed columns: name in 0 to 9, type in 11, width in 13 to 15, decimals in 17 and
    // 18. "KOL        N  12  3" gives KOL, N, 12 and 3. Tabs or shifted columns would be read as
    // other values.
    f.Name = line.mid(0, 10).trimmed().toUpper();
    f.Type = line.mid(11, 1).toUpper();
    bool okWidth = false;
    bool okDecimals = true;
    f.Width = line.mid(13, 3).trimmed().toInt(&okWidth);
    const QString decimals = line.mid(17, 2).trimmed();
    // Blank decimals mean 0, but a blank width fails the conversion and raises the error below.
    // Nothing between here and CheckAndRebuild catches it, so one bad line ends the whole pass.
    f.Decimals = decimals.isEmpty() ? 0 : decimals.toInt(&okDecimals);
    if (!okWidth || !okDecimals)
        throw ECheckStrError(QStringLiteral("Неверная строка описания структуры: ") + line);
    return f;
}

// --- the worker ---

int TRestructWork::CompareStructure(const QString& name, const QString& folder, const QStringList& lines) {
    // Returns 0 when no difference is found, 1 when the table has to be rebuilt and -1 when it
    // cannot be opened.
    TLTable table;
    table.OpenMode = 0;
    table.SetNormalName(withBackslash(folder) + name + QStringLiteral(".DBF"));
    QString message;
    if (table.TryOpen(message) != 1) {
        if (!message.isEmpty())
            emit MessageShown(message);
        emit MessageShown(QStringLiteral("Возникла ошибка при открытии таблицы ") + name +
                          QStringLiteral(".DBF   "));
        return -1;
    }
    int result = 0;
    const int count = table.FieldCount();
    for (int i = 1; i <= count; ++i) {
        // The table has more fields than the description has lines, which is already a difference;
        // the break also keeps lines[i - 1] within the list.
        if (lines.size() < i) {
            result = 1;
            break;
        }
        // Fields are compared by position, so the same fields in another order also call for a
        // rebuild. Table fields count from 1, the lines from 0.
        const TDescribedField d = DescribedField(lines[i - 1]);
        const QString field = table.FieldName(i);
        if (field.trimmed().toUpper() != d.Name || table.FieldType(field).left(1).toUpper() != d.Type ||
            table.FieldWidth(field) != d.Width || fieldDecimals(table, field) != d.Decimals)
            result = 1;
    }
    table.Close();
    return result;
}

// Returns 0 when the new table has taken the old one's name and -1 on a failure it has reported.
// The old files keep their names until the copy is complete, so a failure before the swap leaves
// them in place.
int TRestructWork::RebuildTable(const QString& name, const QString& folder, const QStringList& lines) {
    const QString base = withBackslash(folder) + name;
    const QString oldName = base + QStringLiteral(".DBF");
    const QString newName = base + QStringLiteral("_tmp.DBF");
    const QString cannotCreate =
        QStringLiteral("Не могу создать файл с новой структурой (") + name + QStringLiteral(".DBF)");
    // Leftovers of an earlier run that stopped are not the new table.
    for (const char* ext : {"_tmp.DBF", "_tmp.FPT", "_tmp.CDX"})
        QFile::remove(realPath(base + QString::fromLatin1(ext)));

    emit WorkShown(QStringLiteral("создание таблицы с новой структурой :"), static_cast<int>(lines.size()),
                   true);
    {
        // The maker lives only in this block, so it is gone before the target opens the same file.
        TLTable maker;
        std::vector<TDescribedField> fields;
        for (const QString& line : lines)
            fields.push_back(DescribedField(line));
        bool made = maker.CreateNew(newName, xbase::kDriverCdx, static_cast<int>(fields.size()));
        // The first field that cannot be created ends the loop, and CreateExec then does not run.
        for (size_t i = 0; made && i < fields.size(); ++i) {
            made = maker.CreateField(fields[i].Name, fields[i].Type, fields[i].Width, fields[i].Decimals);
            emit ProgressSet(static_cast<int>(i + 1));
        }
        made = made && maker.CreateExec();
        if (!made) {
            emit MessageShown(cannotCreate);
            return -1;
        }
    }

    TLTable source;
    TLTable target;
    source.OpenMode = 2;
    target.OpenMode = 2;
    source.SetNormalName(oldName);
    target.SetNormalName(newName);
    QString message;
    // When the source fails to open, the target is not tried. Both are closed before the new files
    // are removed, because an open file may not be removable.
    if (source.TryOpen(message) != 1 || target.TryOpen(message) != 1) {
        source.Close();
        target.Close();
        for (const char* ext : {"_tmp.DBF", "_tmp.FPT"})
            QFile::remove(realPath(base + QString::fromLatin1(ext)));
        emit MessageShown(QStringLiteral("Не могу открыть таблицу ") + name +
                          QStringLiteral(".DBF для копирования !!!"));
        return -1;
    }
    // Both tables get the same setting, so text is converted alike on reading and on writing.
    source.SetTranslate(true);
    target.SetTranslate(true);

    const int records = static_cast<int>(source.RecCount());
    emit WorkShown(QStringLiteral("Копирование данных:"), records, true);
    const int targetFields = target.FieldCount();
    int copied = 0;
    for (source.GoTop(); !source.Eof(); source.Skip()) {
        target.AppendBlank();
        target.Commit();
        // The fields of the new table lead and are matched by name, not by position. A field that
        // is new stays blank, and one that is no longer described is not carried over.
        for (int i = 1; i <= targetFields; ++i) {
            const QString field = target.FieldName(i);
            if (source.FieldNum(field) == 0)
                continue;
            try {
                const QString text = source.GetText(field);
                // Text that is no number, such as "12 A", is not offered to a numeric field; the
                // rest of the record is still copied.
                if (target.FieldType(field).startsWith(u'N') && !isNumberText(text))
                    continue;  // left empty
                // Each value has its own try block, so one that is refused costs only that field
                // and not the record or the run.
                target.PutFieldText(field, text);
            } catch (const std::exception&) {
                // a value the new field cannot take stays empty
            }
        }
        target.Commit();
        emit ProgressSet(++copied);
    }
    source.Close();
    target.Close();

    // The old table and its memo go aside together and come back when the new pair cannot take their
    // names; the old index describes the old layout and is dropped.
    const QStringList exts = {QStringLiteral(".DBF"), QStringLiteral(".FPT")};
    // The copy replaces the old files only now, after both tables have been closed. A failure
    // tells which file stuck and whether it was an old one being moved aside or a new one taking
    // its name.
    if (const auto failure = ReplaceTableFiles(base, base + QStringLiteral("_tmp"), exts, exts)) {
        if (failure->movingAside)
            emit MessageShown(QStringLiteral("Не могу удалить файл ") + name + failure->ext +
                              QStringLiteral(" !!!"));
        else
            emit MessageShown(QStringLiteral("Не могу переименовать файл ") + name + QStringLiteral("_tmp") +
                              failure->ext + QStringLiteral(" !!!"));
        return -1;
    }
    // Reached only after a successful swap, so after a failure the old table still has its index.
    QFile::remove(realPath(base + QStringLiteral(".CDX")));
    emit LogLine(QStringLiteral("реструктуризация таблицы ") + name + QStringLiteral(".DBF - ОК"));
    return 0;
}

int TRestructWork::run(const QString& name, const QString& folder, const QStringList& lines, bool rebuild) {
    // Lets checking and rebuilding share one catalogue search, so both use the same folders and
    // the same description.
    return rebuild ? RebuildTable(name, folder, lines) : CompareStructure(name, folder, lines);
}

int TRestructWork::findInCatalog(const QString& name, bool rebuild) {
    TLTable catalog;
    catalog.OpenMode = 0;
    // Without a folder of its own the worker uses the program's general table folder.
    const QString folder = CatalogFolder.isEmpty() ? DbfDir : CatalogFolder;
    catalog.SetNormalName(withBackslash(folder) + QStringLiteral("DBNAMES.DBF"));
    QString message;
    if (catalog.TryOpen(message) != 1) {
        if (!message.isEmpty())
            emit MessageShown(message);
        emit MessageShown(QStringLiteral(
            "Возникла ошибка при открытии таблицы DBNAMES.DBF. Дальнейшая реструктуризация невозможна."));
        return kNoCatalog;
    }
    const QString key = name.toUpper();
    // Record numbers start at 1, so 0 can stand for not found.
    uint32_t asName = 0;
    uint32_t asUser = 0;
    for (catalog.GoTop(); !catalog.Eof(); catalog.Skip()) {
        // The first match in each column is kept. Both columns are searched over the whole
        // catalogue, since a name may be a table of its own in one record and the user file of
        // another.
        if (!asName && catalog.GetTrimText(QStringLiteral("DBNAME")).trimmed().toUpper() == key)
            asName = catalog.RecNo();
        if (!asUser && catalog.GetTrimText(QStringLiteral("USERFILE")).trimmed().toUpper() == key)
            asUser = catalog.RecNo();
    }
    // True when the name was found in both columns or in neither. The first case returns 0 without
    // opening the table, the second -2, which checkAndRebuild logs as a problem.
    if ((asName != 0) == (asUser != 0)) {
        catalog.Close();
        return asName ? 0 : -2;
    }
    catalog.Go(asName ? asName : asUser);
    // The memo holds one field per line. Any kind of line end is accepted and empty lines are
    // dropped, as DescribedField would refuse them.
    const QStringList lines =
        catalog.GetText(QStringLiteral("STRUCT"))
            .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
    const QString description = catalog.GetTrimText(QStringLiteral("DBDESC")).trimmed();
    const QString place = catalog.GetTrimText(QStringLiteral("PLACE")).trimmed().left(1).toUpper();
    // Everything needed has been copied into strings by now, so the catalogue need not stay open
    // during a long rebuild.
    catalog.Close();

    // A table of its own lies where the first letter of PLACE says. For any other letter the
    // folder stays empty and the bare file name is used.
    if (asName) {
        QString tableFolder;
        if (place == u'A')
            tableFolder = ArchiveFolder;
        else if (place == u'C')
            tableFolder = CommonFolder;
        else if (place == u'N')
            tableFolder = WorkFolder + QStringLiteral("\\DBF");
        emit TableShown(name + QStringLiteral(".DBF"), description, true);
        // Set before the rebuild runs, so it tells that one was begun, not that it succeeded. User
        // tables do not set it.
        if (rebuild)
            CatalogTableRebuilt = true;
        return run(name, tableFolder, lines, rebuild);
    }
    emit TableShown(name + QStringLiteral(".DBF"),
                    description + QStringLiteral(" (пользовательская таблица)"), true);
    const int result = run(name, WorkFolder, lines, rebuild);
    // The print folder holds its copy of a user table only once the print program has been given one:
    // a copy that is not there has no structure to check.
    const QString printFolder = WorkFolder + QStringLiteral("\\PRINTER");
    if (!QFile::exists(realPath(withBackslash(printFolder) + name + QStringLiteral(".DBF"))))
        return result;
    return run(name, printFolder, lines, rebuild);
}

int TRestructWork::CheckWorkTable(const QString& name) {
    // Besides the results of CompareStructure this can give -2 for a name that cannot be placed
    // and kNoCatalog when the catalogue does not open.
    return findInCatalog(name, false);
}

int TRestructWork::RestructureWorkTable(const QString& name) {
    return findInCatalog(name, true);
}

void TRestructWork::checkAndRebuild() {
    const QString dashes(26, u'-');
    const QString equals(26, u'=');
    emit LogCleared();
    emit LogLine(QStringLiteral("ПРОВЕРКА СТРУКТУРЫ ТАБЛИЦ:"));
    emit LogLine(dashes);
    const QStringList& tables = RestructWorkTables();
    emit WorkShown(QStringLiteral("проверка структуры таблиц:"), static_cast<int>(tables.size()), true);
    // Rebuilding waits until every table has been checked, so the log shows the complete list of
    // findings first.
    QStringList toRebuild;
    bool error = false;
    int done = 0;
    for (const QString& name : tables) {
        const int code = CheckWorkTable(name);
        if (code == kNoCatalog) {
            // Said once: without the catalogue no further table can be checked.
            emit LogLine(QStringLiteral("проблемы с открытием таблиц DBNAMES.DBF или ") + name +
                         QStringLiteral(".DBF  !!!"));
            error = true;
            break;
        }
        if (code == 0) {
            emit LogLine(QStringLiteral("таблица ") + name + QStringLiteral(".DBF -      ОК"));
        } else if (code == 1) {
            emit LogLine(QStringLiteral("таблица ") + name +
                         QStringLiteral(".DBF -   требуется реструктуризация"));
            toRebuild << name;
        } else {
            emit LogLine(QStringLiteral("проблемы с открытием таблиц DBNAMES.DBF или ") + name +
                         QStringLiteral(".DBF  !!!"));
            // The error is only remembered and the other tables are still checked; it brings up
            // the request to repeat the check at the end.
            error = true;
        }
        emit ProgressSet(++done);
    }
    // Nothing to rebuild and no error: the window gets its short form back and the pass ends here.
    // With an error alone the code goes on, the rebuild loop has nothing to do, and the final
    // message appears.
    if (toRebuild.isEmpty() && !error) {
        emit TableShown(QString(), QString(), false);
        emit WorkShown(QString(), 0, false);
        emit LogLine(QString(25, u'='));
        emit LogLine(QString(25, u'='));
        emit LogLine(QString(11, u' ') + QStringLiteral("OK") + QString(12, u' '));
        emit SmallHeight();
        return;
    }
    emit LogLine(equals);
    emit LogLine(QStringLiteral("РЕСТРУКТУРИЗАЦИЯ ТАБЛИЦ:"));
    emit LogLine(dashes);
    // Ends up true only when at least one table was rebuilt and no error occurred in either pass:
    // two tables rebuilt and a third failed still give false.
    Restructured = false;
    for (const QString& name : toRebuild) {
        const int code = RestructureWorkTable(name);
        if (code == 0)
            Restructured = true;
        else
            error = true;
        // Without the catalogue none of the remaining tables could be found either, while other
        // failures let the loop go on.
        if (code == kNoCatalog)
            break;
    }
    emit LogLine(equals);
    emit TableShown(QString(), QString(), false);
    emit WorkShown(QString(), 0, false);
    emit SmallHeight();
    if (error) {
        emit MessageShown(kRepeat);
        Restructured = false;
    }
}

void TRestructWork::CheckAndRebuild() {
    // Runs as a slot in the worker thread, and Qt does not allow exceptions to leave a slot.
    try {
        checkAndRebuild();
    } catch (const std::exception& e) {
        // What no message of the check covers still must not pass unnoticed.
        emit MessageShown(QString::fromUtf8(e.what()));
        emit MessageShown(kRepeat);
        Restructured = false;
    }
    // Sent after a caught error as well. The window refuses to close until threadDone has answered
    // this signal, so a path that skipped it would leave the window stuck.
    emit Finished();
}

// --- the window ---

TfrmRestruct::TfrmRestruct(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Проверка структуры рабочих таблиц..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Проверяемая таблица базы данных : "), this));
    lTable_ = new QLabel(this);
    lTable_->setObjectName(QStringLiteral("LTable"));
    lDescr_ = new QLabel(this);
    lDescr_->setObjectName(QStringLiteral("LDescr"));
    lWork_ = new QLabel(this);
    lWork_->setObjectName(QStringLiteral("LWork"));
    progress_ = new TWin95Gauge(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("MShow"));
    log_->setReadOnly(true);
    log_->setFont(QFont(QStringLiteral("Monospace")));
    for (QWidget* w : std::initializer_list<QWidget*>{lTable_, lDescr_, lWork_, progress_, log_})
        layout->addWidget(w);
    resize(480, 360 - kHeightStep);
}

TfrmRestruct::~TfrmRestruct() {
    // Destroying a QThread that still runs aborts the program, so its event loop is told to end
    // and is waited for. After threadDone both calls return at once.
    if (thread_) {
        thread_->quit();
        thread_->wait();
    }
}

QStringList TfrmRestruct::LogLines() const {
    const QString text = log_->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty log is handled
    // apart.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TfrmRestruct::ShowTable(const QString& name, const QString& description, bool show) {
    lTable_->setText(name);
    lDescr_->setText(description);
    lTable_->setVisible(show);
    lDescr_->setVisible(show);
}

void TfrmRestruct::ShowWork(const QString& caption, int maximum, bool show) {
    lWork_->setText(caption);
    progress_->SetMinValue(0);
    // The range is set before the position, and a negative count becomes 0.
    progress_->SetMaxValue(std::max(maximum, 0));
    progress_->SetProgress(0);
    lWork_->setVisible(show);
    progress_->setVisible(show);
}

void TfrmRestruct::SetProgress(int position) {
    progress_->SetProgress(position);
}

void TfrmRestruct::AddLogLine(const QString& text) {
    log_->appendPlainText(text);
}

void TfrmRestruct::ShowMessage(const QString& text) {
    rtl::ask(rtl::DlgKind::Information, QStringLiteral("Сообщение..."), text, rtl::mbOK);
}

void TfrmRestruct::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window gets a show event each time it is shown again, but the check may start only once.
    if (!started_) {
        started_ = true;
        ShowTable(QString(), QString(), false);
        ShowWork(QString(), 0, false);
        // The zero timer lets the show event finish first; start then runs from the event loop,
        // with the window already shown.
        QTimer::singleShot(0, this, &TfrmRestruct::start);
    }
}

void TfrmRestruct::closeEvent(QCloseEvent* event) {
    if (running_)
        event->ignore();  // the worker still has the tables
    else
        QDialog::closeEvent(event);
}

void TfrmRestruct::start() {
    resize(width(), height() + kHeightStep);
    thread_ = new QThread(this);
    // Made without a parent, because Qt does not move an object that has one to another thread.
    work_ = new TRestructWork;
    // The folders are copied before the thread starts, so the worker reads its own strings and
    // needs no lock.
    work_->ArchiveFolder = ArchiveFolder;
    work_->CommonFolder = CommonFolder;
    work_->WorkFolder = WorkFolder;
    work_->CatalogFolder = CatalogFolder;
    work_->moveToThread(thread_);
    // The worker now belongs to the other thread, so this slot runs there, and the worker's
    // signals to the window are queued and handled on the window's thread.
    connect(thread_, &QThread::started, work_, &TRestructWork::CheckAndRebuild);
    // The worker is deleted as its thread ends, which is why nothing may use work_ after that.
    connect(thread_, &QThread::finished, work_, &QObject::deleteLater);
    connect(work_, &TRestructWork::LogCleared, log_, &QPlainTextEdit::clear);
    connect(work_, &TRestructWork::LogLine, this, &TfrmRestruct::AddLogLine);
    connect(work_, &TRestructWork::TableShown, this, &TfrmRestruct::ShowTable);
    connect(work_, &TRestructWork::WorkShown, this, &TfrmRestruct::ShowWork);
    connect(work_, &TRestructWork::ProgressSet, this, &TfrmRestruct::SetProgress);
    connect(work_, &TRestructWork::SmallHeight, this, [this] { resize(width(), height() - kHeightStep); });
    // The worker waits here until the user has closed the message, so messages come one at a time
    // and the work does not run on behind them. This works only between two threads; within one it
    // would lock up.
    connect(work_, &TRestructWork::MessageShown, this, &TfrmRestruct::ShowMessage,
            Qt::BlockingQueuedConnection);
    connect(work_, &TRestructWork::Finished, this, &TfrmRestruct::threadDone, Qt::QueuedConnection);
    running_ = true;
    thread_->start();
}

void TfrmRestruct::threadDone() {
    // The worker has left its slot; its results are read on this thread only now.
    restructured_ = work_->Restructured;
    catalogRebuilt_ = work_->CatalogTableRebuilt;
    // Quitting leads to the worker's deletion, so both flags had to be read before. The wait makes
    // sure the thread has ended before the window can go.
    thread_->quit();
    thread_->wait();
    running_ = false;
    // running_ is already cleared, so closeEvent no longer holds the window back; accept comes
    // from the event loop, after this slot has returned.
    QTimer::singleShot(1, this, &QDialog::accept);
}
