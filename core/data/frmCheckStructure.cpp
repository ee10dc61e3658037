/*
 * Drives a maintenance pass over the table catalogue: Run() opens the two catalogues, filters the
 * first by the flags and takes its records one at a time through copy, check and re-index. Each
 * step works on the record szBase stands on, and a role (data, backup, user, common) picks which
 * copy of the table is meant. A false result from the check or re-index step is put to the user,
 * while an exception ends the pass and reaches the caller. szTemp is shared by the check and
 * rebuild code and is closed after each table. The busy_ flag keeps the window open until the
 * cleanup at the end of Run() has cleared it.
 */
#include "core/data/frmCheckStructure.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/EngineText.h"
#include "core/data/FieldDescription.h"
#include "core/data/NsiTables.h"
#include "core/data/RecordFields.h"
#include "core/data/Reindex.h"
#include "core/data/Souz.h"
#include "core/data/StructureConvert.h"
#include "core/data/TableFiles.h"
#include "core/data/TableReplace.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSaveFile>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

constexpr int kHeightWithMessages = 240;
constexpr int kHeightPlain = 157;

template <class T>
T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Runs its step when the scope ends, also when an error passes through.
class Finally {
  public:
    explicit Finally(std::function<void()> step) : step_(std::move(step)) {}
    // A destructor must not throw: an exception leaving it would terminate the program, so
    // whatever the step raises is swallowed here.
    ~Finally() {
        try {
            step_();
        } catch (...) {
            // The error that is leaving the scope is the one the caller hears of.
        }
    }
    // A copy would run the same step a second time when it went out of scope.
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

  private:
    std::function<void()> step_;
};

// The stored name without its extension, and the extension with its dot.
QString withoutExtension(const QString& fileName) {
    // The dot counts only after the last backslash, so "C:\A.B\DOC" is returned whole, while
    // "C:\A.B\DOC.DBF" gives "C:\A.B\DOC". With neither sign in the name both positions are -1 and
    // the name also stays whole.
    const qsizetype slash = fileName.lastIndexOf(u'\\');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > slash ? fileName.left(dot) : fileName;
}
QString extensionOf(const QString& fileName) {
    // Takes what withoutExtension() left off: ".DBF" for "DOC.DBF", and an empty string for a name
    // without an extension.
    return fileName.mid(withoutExtension(fileName).size());
}

bool fileExists(const QString& storedName) {
    // A folder of the same name does not count as the file.
    return QFileInfo(RealPath(storedName)).isFile();
}

bool askRetry(const QString& text) {
    // Any answer other than Retry ends the caller's loop as a refusal.
    return rtl::ask(rtl::DlgKind::Information, QString(), text, rtl::mbCancel | rtl::mbRetry, rtl::mrRetry) ==
           rtl::mrRetry;
}

void setText(TSouz& table, const char* field, const QString& text) {
    // A table that lacks the field is left as it is, so the caller can go on and fill the fields
    // that do exist.
    if (vcl::Field* f = table.findField(QString::fromLatin1(field)))
        f->setAsString(text);
}

void setFlag(TSouz& table, const char* field, bool on) {
    if (vcl::Field* f = table.findField(QString::fromLatin1(field)))
        f->setAsBoolean(on);
}

// The record's data table first, then the requested copies; the first step's outcome decides whether
// the copies are touched, theirs are not counted.
template <class Step>
bool dataTableDecides(unsigned flags, Step step) {
    // Stays true when neither data flag is set, so a run for the copies alone still reaches them.
    // With cfBackups as the only flag, step(trBackup) runs and the result is true whatever it
    // returned.
    bool outcome = true;
    // Both data flags lead to the same single step; which records come up at all is settled
    // earlier, by the filter Run() sets on szBase.
    if (flags & (cfDataA | cfDataN))
        outcome = step(trData);
    if (!outcome)
        return false;
    if (flags & cfBackups)
        step(trBackup);
    if (flags & cfUserCopies)
        step(trUser);
    if (flags & cfCommonCopies)
        step(trCommon);
    return outcome;
}

}  // namespace

TfrmCheckStructure::TfrmCheckStructure(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCheckStructure"));
    if (!AppFont.isEmpty())
        setFont(QFont(AppFont));
    auto* layout = new QVBoxLayout(this);
    memMessage = named(new QLabel(this), "memMessage");
    memMessage->setWordWrap(true);
    pnlCurrent = named(new QWidget(this), "pnlCurrent");
    auto* current = new QVBoxLayout(pnlCurrent);
    lblFile = named(new QLabel(pnlCurrent), "lblFile");
    lblFileDesc = named(new QLabel(pnlCurrent), "lblFileDesc");
    GauCurrent = named(new TWin95Gauge(pnlCurrent), "GauCurrent");
    current->addWidget(lblFile);
    current->addWidget(lblFileDesc);
    current->addWidget(GauCurrent);
    lblAll = named(new QLabel(QStringLiteral("Всего:"), this), "lblAll");
    GauAll = named(new TWin95Gauge(this), "GauAll");
    layout->addWidget(memMessage);
    layout->addWidget(pnlCurrent);
    layout->addWidget(lblAll);
    layout->addWidget(GauAll);

    szBase = named(new TSouz(this), "szBase");
    szIndex = named(new TSouz(this), "szIndex");
    szTemp = named(new TSouz(this), "szTemp");
    szBase->SetNormalName(CatalogueFileName(QStringLiteral("DBNAMES.DBF")));
    szIndex->SetNormalName(CatalogueFileName(QStringLiteral("INDEXES.DBF")));
    // The table being worked on tells no data source of its moves.
    szTemp->events().afterOpen = [](vcl::TableDataset& table) {
        if (!table.controlsDisabled())
            table.disableControls();
    };
    // -1 marks a reference table that was not open. The zeros the array starts with would read as
    // "open, on no particular record".
    nsiRecords_.fill(-1);
    SetShowMessages(false);
}

TfrmCheckStructure::~TfrmCheckStructure() = default;

void TfrmCheckStructure::SetShowMessages(bool on) {
    showMessages_ = on;
    memMessage->setVisible(on);
    // Only the height depends on the message; a width the window already has is kept.
    resize(width() > 0 ? width() : 400, on ? kHeightWithMessages : kHeightPlain);
}

void TfrmCheckStructure::SetCurrentFile(const QString& text) {
    lblFile->setText(text);
    // repaint() draws at once. The run holds the GUI thread, so an ordinary update would wait
    // until the next time events are processed.
    lblFile->repaint();
}

void TfrmCheckStructure::SetCurrentFileDesc(const QString& text) {
    lblFileDesc->setText(text);
    lblFileDesc->repaint();
}

void TfrmCheckStructure::SetTotalCaption(const QString& text) {
    lblAll->setText(text);
    lblAll->repaint();
}

int TfrmCheckStructure::GetTotalMax() const {
    return GauAll->MaxValue();
}
void TfrmCheckStructure::SetTotalMax(int value) {
    GauAll->SetMaxValue(value);
}
int TfrmCheckStructure::GetCurrentMax() const {
    return GauCurrent->MaxValue();
}
void TfrmCheckStructure::SetCurrentMax(int value) {
    GauCurrent->SetMaxValue(value);
}
void TfrmCheckStructure::SetCurrentProgress(int value) {
    GauCurrent->SetProgress(value);
}
void TfrmCheckStructure::SetTotalProgress(int value) {
    GauAll->SetProgress(value);
}

void TfrmCheckStructure::keyPressEvent(QKeyEvent* e) {
    // Progress arrives as key events with special codes, and the percentage is taken from the code
    // itself. They are accepted here so that QDialog does not treat them as real keys.
    if (IsProgressKeyCode(e->key())) {
        GauCurrent->SetProgress(ProgressOfKeyCode(e->key()));
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCheckStructure::closeEvent(QCloseEvent* e) {
    // The tables are in use during a run, so closing is refused. Run() clears busy_ before its own
    // call of close(), which would otherwise be refused as well.
    if (busy_) {
        e->ignore();
        return;
    }
    szTemp->close();
    QDialog::closeEvent(e);
}

void TfrmCheckStructure::reject() {
    // Escape reaches a dialog through reject() and not through closeEvent(), so the guard is
    // needed in both.
    if (!busy_)
        QDialog::reject();
}

// --- the run ---

void TfrmCheckStructure::closeReferenceTables() {
    for (int i = 0; i < NsiTableCount; ++i) {
        TSouz* table = NsiBases[size_t(i)];
        // Reset first, so that a table that is absent or closed leaves -1 behind and
        // reopenReferenceTables() passes it by.
        nsiRecords_[size_t(i)] = -1;
        if (!table || !table->active())
            continue;
        // The position has to be read before close(), since it is what brings the table back to
        // the same record after the run.
        nsiRecords_[size_t(i)] = static_cast<int>(table->recNo());
        table->close();
    }
}

void TfrmCheckStructure::reopenReferenceTables() {
    for (int i = 0; i < NsiTableCount; ++i) {
        const int record = nsiRecords_[size_t(i)];
        // The mark is cleared before the attempt, so a table that fails to open is not tried again
        // from an old mark.
        nsiRecords_[size_t(i)] = -1;
        if (record < 0)
            continue;
        try {
            TSouz* table = OpenNsiTable(i, false);
            // A stored 0 means the table was open but on no record: it is opened again and not
            // moved.
            if (table && table->active() && record > 0)
                table->go(static_cast<uint32_t>(record));
        } catch (const std::exception&) {
            // The table opens again on its next use.
        }
    }
}

bool TfrmCheckStructure::Run(unsigned flags) {
    flags_ = flags;
    // Set before the first table is closed; from here to the cleanup the user cannot close the
    // window.
    busy_ = true;
    closeReferenceTables();
    // Runs on each way out below, early returns and exceptions included. The order matters: the
    // run's own tables are closed before the reference tables open again, and busy_ falls before
    // close().
    Finally cleanup([this] {
        szBase->close();
        szIndex->close();
        szTemp->close();
        GauAll->SetProgress(0);
        reopenReferenceTables();
        busy_ = false;
        close();
    });

    // The flags may be combined, and then only the first match names the window: copy before check
    // before re-index. The flags from StartupCheckFlags() hold check and re-index, so the window
    // is titled as a check, yet both steps run.
    if (flags & cfCopy) {
        setWindowTitle(QStringLiteral("Копирование баз данных"));
        SetTotalCaption(QStringLiteral("Всего скопировано:"));
        // Without a source folder there is nothing to copy from, so the run ends before a
        // catalogue is opened or the window shown.
        if (CopySource.trimmed().isEmpty())
            return false;
    } else if (flags & cfCheck) {
        setWindowTitle(QStringLiteral("Проверка структур баз данных"));
        SetTotalCaption(QStringLiteral("Всего проверено:"));
    } else {
        setWindowTitle(QStringLiteral("Индексация баз данных"));
        SetTotalCaption(QStringLiteral("Всего проиндексировано:"));
    }
    if (!OpenCatalogs())
        return false;

    setWindowModality(Qt::ApplicationModal);
    show();
    szBase->setFilter(CatalogueFilter(flags));
    szBase->first();
    // Counted after the filter is set, so that the percentage refers to the records this run
    // visits and not to the whole catalogue.
    const uint32_t total = szBase->visibleCount();
    bool result = true;
    // A step that fails is put to the user: Retry does the record again, Ignore goes on with the run
    // counted as failed, Cancel ends it.
    const auto repeated = [&](const std::function<bool()>& step, const QString& question) {
        while (!step()) {
            const int answer = rtl::ask(rtl::DlgKind::Warning, QString(), question,
                                        rtl::mbCancel | rtl::mbRetry | rtl::mbIgnore, rtl::mrRetry);
            if (answer == rtl::mrRetry)
                continue;
            result = false;
            return answer == rtl::mrIgnore;
        }
        return true;
    };
    for (uint32_t done = 0; !szBase->eof(); szBase->next(), ++done) {
        // The share is that of the records already finished: with 12 records the fourth shows 3 *
        // 100 / 12 = 25 and the last 11 * 100 / 12 = 91. A total of 0 must not reach the division.
        SetTotalProgress(total ? static_cast<int>(done * 100 / total) : 0);
        ProcessPendingEvents();
        if (flags & cfCopy)
            CopyEntry(flags);
        // The check comes before the re-index of the same record, because a rebuilt table has its
        // .CDX file deleted and relies on the next step to build it again.
        if ((flags & cfCheck) &&
            !repeated([&] { return CheckEntry(flags); },
                      QStringLiteral("Возникли неустранимые ошибки\rпри проверке и обновлении структуры.")))
            return false;
        if ((flags & cfReindex) &&
            !repeated([&] { return ReindexEntry(flags); },
                      QStringLiteral("Возникли неустранимые ошибки\rпри индексации баз.")))
            return false;
    }
    return result;
}

bool TfrmCheckStructure::OpenCatalogs() {
    for (TSouz* catalogue : {szBase, szIndex}) {
        const bool indexCatalogue = catalogue == szIndex;
        const QString fullName = catalogue->GetNormalName();
        // The catalogue's own index is rebuilt when new program tables are being checked or when
        // its .CDX file is missing. The start-up flags outside CdMode hold both cfDataN and
        // cfCheck, so they rebuild both catalogue indexes. In CdMode the two tests below skip the
        // rebuild even for a missing index.
        const bool rebuild =
            ((flags_ & cfDataN) && (flags_ & cfCheck)) || !TableFileExists(CdxFileName(fullName));
        // A catalogue that is not there cannot be opened at all, exclusively or not.
        if (rebuild && !CdMode && !TableFileExists(fullName))
            throw ECheckStrError(QStringLiteral("Ошибка открытия Файла ") + fullName);
        if (rebuild && !CdMode && !RebuildCatalogueIndex(*catalogue, indexCatalogue))
            throw ECheckStrError(QStringLiteral("Ошибка монопольного открытия Файла ") + fullName);
        // The two catalogues fail differently: without the table catalogue the run raises an
        // error, without the index catalogue OpenCatalogs() returns false and Run() ends quietly.
        if (OpenCatalogue(*catalogue) != orDone) {
            if (!indexCatalogue)
                throw ECheckStrError(QStringLiteral("Ошибка открытия Файла ") + fullName);
            return false;
        }
    }
    return true;
}

bool TfrmCheckStructure::stepRuns(int role) {
    // Decides from the current szBase record whether the role applies to it. The three table steps
    // ask this first and answer true when it does not, so a role without work counts as success.
    return RoleStepRuns(
        role, CatalogText(*szBase, QStringLiteral("PROG")), CatalogText(*szBase, QStringLiteral("PLACE")),
        CatalogText(*szBase, QStringLiteral("USERFILE")), CatalogText(*szBase, QStringLiteral("BACKFILE")));
}

bool TfrmCheckStructure::CopyEntry(unsigned flags) {
    return dataTableDecides(flags, [this](int role) { return CopyTable(role); });
}

bool TfrmCheckStructure::CheckEntry(unsigned flags) {
    return dataTableDecides(flags, [this](int role) { return CheckTable(role); });
}

bool TfrmCheckStructure::ReindexEntry(unsigned flags) {
    bool ok = true;
    // Here each role counts, unlike in dataTableDecides(): the first failure stops the rest and
    // becomes the result. A Retry in Run() then starts again from trData, repeating the roles that
    // had succeeded.
    const std::pair<unsigned, int> steps[] = {{cfDataA | cfDataN, trData},
                                              {cfBackups, trBackup},
                                              {cfUserCopies, trUser},
                                              {cfCommonCopies, trCommon}};
    for (const auto& [flag, role] : steps) {
        if (!(flags & flag))
            continue;
        if (!ok)
            break;
        ok = ReindexTableRole(role);
    }
    return ok;
}

// --- the copy step ---

bool TfrmCheckStructure::copyWithGauge(const QString& source, const QString& target) {
    QFile in(RealPath(source));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The file already there stays whole until the copy is complete.
    QSaveFile out(RealPath(target));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = in.size();
    qint64 done = 0;
    GauCurrent->SetProgress(0);
    while (!in.atEnd()) {
        const QByteArray block = in.read(65536);
        // The end of the file was ruled out by the loop test, so an empty block means a read
        // error, not the end.
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
        done += block.size();
        // The product is formed in 64 bits, so large files do not overflow it. A file of 200000
        // bytes shows 65536 * 100 / 200000 = 32 after its first block.
        GauCurrent->SetProgress(size > 0 ? static_cast<int>(done * 100 / size) : 100);
        ProcessPendingEvents();
    }
    return out.commit();
}

bool TfrmCheckStructure::CopyTable(int role) {
    if (!stepRuns(role))
        return true;
    SetCurrentFile(QStringLiteral("Копирование :"));
    SetCurrentFileDesc(CatalogText(*szBase, QStringLiteral("DBDESC")));
    const QString local = CatalogTablePath(*szBase, role);
    QString folder, name;
    SplitNormalName(local, folder, name);
    // Only the file name is taken from the catalogue path: the source is looked for directly in
    // CopySource, without the folder the local table lies in.
    const QString source = JoinNormalName(CopySource, name);
    // The table goes with its memo file, and for the user and common roles with its .CRC file too.
    // Index files are not in the list.
    QStringList exts = {extensionOf(local), QStringLiteral(".FPT")};
    if (role == trUser || role == trCommon)
        exts << QStringLiteral(".CRC");
    for (const QString& ext : exts) {
        const QString from = withoutExtension(source) + ext;
        // A table need not have all of these files, so one that is missing at the source is passed
        // over and the local one stays.
        if (fileExists(from))
            copyWithGauge(from, withoutExtension(local) + ext);
    }
    return false;
}

// --- the check step ---

bool TfrmCheckStructure::CheckTable(int role) {
    if (!stepRuns(role))
        return true;
    SetCurrentFileDesc(CatalogText(*szBase, QStringLiteral("DBDESC")));
    TFieldDescription description;
    description.Catalog = szBase;
    description.MemoFieldName = QStringLiteral("STRUCT");
    // Declared after description, so it runs while description still exists; szTemp is closed for
    // each result and each exception below.
    Finally done([&] {
        szTemp->close();
        description.Clear();
    });
    if (!description.ReadStructure()) {
        // For a record that is not an INI one, no STRUCT field or a blank one means there is
        // nothing to compare, which is a success. Text that is present but could not be read gives
        // false, and Run() asks the user.
        if (CatalogText(*szBase, QStringLiteral("DBEXT")).toUpper() != QStringLiteral("INI")) {
            const vcl::Field* memo = szBase->findField(QStringLiteral("STRUCT"));
            return !memo || memo->text().trimmed().isEmpty();
        }
        refreshSettingsFile();
        return false;
    }
    SetCurrentFile(QStringLiteral("Проверка :"));
    // The code decides the rest: 1 needs no work, -1 leads to a rebuild with the old records
    // carried over, -2 to a new table without any. Any other value gives false and so a question
    // to the user.
    const int code = description.OpenAndCompare(*szTemp, role, this);
    SetCurrentFile(QString());
    if (code == 1)
        return true;
    // A differing table is rebuilt only if the catalogue record has CREATENULL set; otherwise the
    // error ends the whole run, without a Retry.
    if (code == -1 && !CatalogFlag(*szBase, QStringLiteral("CREATENULL")))
        throw ECheckStrError(QStringLiteral("Файл ") + CatalogTablePath(*szBase, role) +
                             QStringLiteral(" имеет неверную структуру."));
    if (code != -1 && code != -2)
        return false;
    return rebuildTable(description, role, code == -1);
}

bool TfrmCheckStructure::rebuildTable(TFieldDescription& description, int role, bool differs) {
    const QString fullName = CatalogTablePath(*szBase, role);
    const QString base = withoutExtension(fullName);
    const QString tableFile =
        CatalogText(*szBase, QStringLiteral("DBNAME")) + u'.' + CatalogText(*szBase, QStringLiteral("DBEXT"));
    const bool translate = CatalogFlag(*szBase, QStringLiteral("TRANSLATE"));
    // A .CDX file is always expected, and a record whose DRIVER is "NTX" has an .NTX file to move
    // as well.
    QStringList indexExts = {QStringLiteral(".CDX")};
    if (CatalogText(*szBase, QStringLiteral("DRIVER")) == QStringLiteral("NTX"))
        indexExts << QStringLiteral(".NTX");

    // The old index goes aside rather than away, and comes back unless the new table took the old one's
    // place; a failure anywhere before that leaves the table, its memo and its index as they were.
    QStringList aside;
    QString tempName;
    bool placed = false;
    // Holds references to aside, tempName and placed, so it must come after them. The fresh table
    // is declared further down and is therefore destroyed before this step deletes the temporary
    // files under it.
    Finally undo([&] {
        if (placed)
            return;
        for (const QString& ext : aside)
            RestoreFileAside(base, ext);
        if (!tempName.isEmpty())
            for (const QString& ext : TableFileExtensions(withoutExtension(tempName)))
                QFile::remove(RealPath(withoutExtension(tempName) + ext));
    });

    if (differs) {
        // The comparison may have left the table open, and it must be released before its index
        // files can be renamed and the table opened exclusively.
        szTemp->close();
        const QString busy =
            QStringLiteral("Файл %1 занят другим пользователем; структура не может быть изменена!")
                .arg(fullName);
        for (const QString& ext : indexExts) {
            if (!MoveFileAside(base, ext))
                throw ECheckStrError(busy);
            // Noted only after the move worked, so undo brings back exactly the files that were
            // moved, even if the second extension fails.
            aside << ext;
        }
        // Nobody else may change records while they are being carried over, so a table in use by
        // another user stops the rebuild here.
        szTemp->setExclusive(true);
        QString message;
        if (szTemp->TryOpen(message) != orDone)
            throw ECheckStrError(busy);
    }
    SetCurrentFile(differs ? QStringLiteral("Изменение :") : QStringLiteral("Создание :"));
    // The new table is built under a temporary name first; the old one is not touched until
    // placeNewTable().
    tempName = description.CreateTable(this);
    if (tempName.isEmpty())
        return false;

    TSouz fresh;
    fresh.SetNormalName(tempName);
    fresh.NeedTranslate = translate;
    fresh.setExclusive(true);
    QString message;
    if (fresh.TryOpen(message) != orDone)
        return false;
    fresh.disableControls();
    // Only a differing table has records to bring along. A table made from nothing stays empty,
    // and szTemp is not read for it.
    if (differs) {
        const TRecordConverter converter = ChooseConverter(tableFile, *szTemp, fresh);
        CopyTableRecords(*szTemp, fresh, converter, this, this);
        szTemp->close();
    }
    // A record still being edited is not yet stored and would be missing from the copy that
    // placeNewTable() makes.
    if (fresh.state() == vcl::DatasetState::Edit || fresh.state() == vcl::DatasetState::Insert)
        fresh.post();
    fresh.setTranslate(false);
    fresh.first();
    if (!placeNewTable(fresh, fullName))
        return false;
    // Set before the remaining clean-up: from here on the old index no longer fits the table, and
    // an error further down must not bring it back.
    placed = true;
    fresh.close();
    // The index of the old layout is gone for good now; the re-index builds the new one.
    for (const QString& ext : aside)
        DropFileAside(base, ext);
    QFile::remove(RealPath(base + QStringLiteral(".CDX")));
    // The temporary table had to be closed above, since Windows does not delete a file that is
    // held open.
    return deleteTempFiles(tempName);
}

bool TfrmCheckStructure::placeNewTable(TSouz& fresh, const QString& fullName) {
    const QString base = withoutExtension(fullName);
    // The new files are staged in the target's own folder: for "DOC.DBF" they are "DOC_new.DBF"
    // and "DOC_new.FPT".
    const QString staged = base + QStringLiteral("_new");
    const QStringList newExts = {extensionOf(fullName), QStringLiteral(".FPT")};
    QString folder, name;
    SplitNormalName(fullName, folder, name);
    // A table that is being created may belong to a folder that does not exist yet.
    QDir().mkpath(RealPath(folder));
    for (;;) {
        // Files left by an interrupted run or an earlier round would get in the way of the copy.
        for (const QString& ext : newExts)
            QFile::remove(RealPath(staged + ext));
        bool copied = false;
        try {
            // The engine call names no source: it works on the selected area, so fresh has to be
            // selected for as long as it runs.
            TSelectedArea selected(fresh.workArea());
            copied = sx_CopyFile(EngineName(staged + newExts.front()));
        } catch (const std::exception&) {
            // An engine error is treated like a failed copy, so the user gets the Retry question
            // instead of the run ending.
            copied = false;
        }
        // The old files keep their names until the new table has been written beside them in full.
        if (copied &&
            !ReplaceTableFiles(base, staged, TableFileExtensions(base, {QStringLiteral(".CRC")}), newExts))
            return true;
        // Whatever was staged is removed before the question, so a refusal leaves no half-written
        // files beside the old table.
        for (const QString& ext : newExts)
            QFile::remove(RealPath(staged + ext));
        if (!askRetry(QStringLiteral("Невозможно создать исправленную версию файла %1").arg(fullName)))
            return false;
    }
}

bool TfrmCheckStructure::deleteTempFiles(const QString& tempName) {
    const QString base = withoutExtension(tempName);
    for (const QString& ext : TableFileExtensions(base)) {
        const QString file = RealPath(base + ext);
        // Tries the same file until it is gone or the user gives up; a file that does not exist
        // needs no attempt.
        while (QFileInfo::exists(file) && !QFile::remove(file))
            if (!askRetry(QStringLiteral("Невозможно удалить временный файл %1").arg(base + ext)))
                return false;
    }
    return true;
}

// --- the settings file of a record without a description ---

void TfrmCheckStructure::refreshSettingsFile() {
    const QString dbname = CatalogText(*szBase, QStringLiteral("DBNAME"));
    const QString subdir = CatalogText(*szBase, QStringLiteral("SUBDIR"));
    const QString target = JoinNormalName(JoinNormalName(WorkDir, subdir), dbname + QStringLiteral(".INI"));
    const QString source = JoinNormalName(SamplesDir, dbname + QStringLiteral(".INI"));
    // The sample replaces the working file when that is missing or its digest differs, which also
    // overwrites changes made to the working file. Without a sample the working file stays as it
    // is.
    if (fileExists(source) && (!fileExists(target) || FileDigest(target, true) != FileDigest(source, true)))
        copyWithGauge(source, target);
    // Registered even when nothing was copied, so a file that was already up to date gets its
    // record too.
    if (fileExists(target))
        registerPrintSettings(target);
}

void TfrmCheckStructure::registerPrintSettings(const QString& target) {
    TSouz table;
    table.SetNormalName(JoinNormalName(PrinterDir, QStringLiteral("PRINTINI.DBF")));
    table.setExclusive(true);
    table.NeedTranslate = true;
    if (table.OpenWithRetry() != orDone)
        return;
    Finally closing([&] { table.close(); });
    // The key is three characters of the name, from the fifth on, followed by the description:
    // "ABCDXYZ" with "Report" gives "XYZReport". The same string is cut at 3 below to fill a new
    // record.
    const QString key = CatalogText(*szBase, QStringLiteral("DBNAME")).mid(4, 3) +
                        CatalogText(*szBase, QStringLiteral("DBDESC"));
    bool found = false;
    if (const int order = table.tagOrder(QStringLiteral("DOCDESCR")); order > 0) {
        table.setActiveOrder(order);
        found = table.seek(key);
    }
    if (found) {
        table.edit();
    } else {
        // Only a new record gets its key fields and the DEFAULT flag. In a record that was found
        // these stay as they are, and just FILENAME and DISTRIB are written.
        table.append();
        setText(table, "INDEXDOC", key.left(3));
        setText(table, "DESCRIPT", key.mid(3));
        setFlag(table, "DEFAULT", true);
    }
    QString folder, name;
    SplitNormalName(target, folder, name);
    setText(table, "FILENAME", name);
    setFlag(table, "DISTRIB", true);
    table.post();
}

// --- the re-index step ---

bool TfrmCheckStructure::ReindexTableRole(int role) {
    // A role that does not apply, or a table that is not there, counts as done, so neither brings
    // up the question in Run().
    if (!stepRuns(role))
        return true;
    // A copy that was never made (a backup, the user's copy in a work folder that has not held the
    // document yet) has no index a bad end could have spoiled; failing on it would fail every start.
    if (!TableFileExists(CatalogTablePath(*szBase, role)))
        return true;
    SetCurrentFile(QStringLiteral("Индексация :"));
    SetCurrentFileDesc(CatalogText(*szBase, QStringLiteral("DBDESC")));
    Finally closing([this] { szTemp->close(); });
    return ReindexByCatalog(*szBase, *szIndex, role, this);
}

bool RunCheckStructure(unsigned flags, const QString& copySource, const QString& message) {
    TfrmCheckStructure window;
    window.CopySource = copySource;
    // The text and the taller window go together; without a message the window keeps the plain
    // height set by the constructor.
    if (!message.isEmpty()) {
        window.memMessage->setText(message);
        window.SetShowMessages(true);
    }
    return window.Run(flags);
}

unsigned StartupCheckFlags() {
    // CdMode drops cfDataN only. With that flag gone, OpenCatalogs() also no longer asks for the
    // catalogue indexes to be rebuilt.
    const unsigned tables =
        CdMode ? cfUserCopies | cfDataA | cfBackups : cfUserCopies | cfDataA | cfDataN | cfBackups;
    return tables | cfCheck | cfReindex;
}
