/*
 * Runs the import of a spreadsheet into the document shown in an editor window. The document is
 * first written to its working tables, those files are copied to a temporary folder, and the
 * import library fills the copies from the spreadsheet by a schema. The filled copies are then
 * stamped with the document's archive number and loaded into the same model. Until that load
 * starts the model keeps its content; if the load itself fails, the document is read back from the
 * working tables. Most errors rise as exceptions to the outermost call, which shows them and
 * removes the folder.
 */
#include "ui/docwindow/DocImport.h"

#include "core/base/ArchList.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/text/SystemRoutines.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ArchivModule.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/StoredPath.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/docwindow/Quillmap.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kImportErrorCaption = u"Ошибка при импорте данных из Excel"_s;

// Cuts at the last dot, so "A.DBF" with ".ims" gives "A.ims", and a name without a dot just gets
// the extension added. It expects a bare file name, as a dot in a folder part would be cut at too.
QString importWithExtension(const QString& name, const QString& extension) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.left(dot)) + extension;
}

// A kind owns seven consecutive archive slots, one for each table: table 1 of kind 14 is slot 14
// and table 7 is slot 20. An empty result means that the slot has no working table.
QString importWorkName(int kind, int table) {
    TArchSlot slot;
    ArchiveSlots().GetSlot(kind + table - 1, slot);
    return slot.WorkTable.trimmed();
}

// The open document's kind wins; the window's own kind serves while it has no document yet.
int importKind(const TDocShowForm& form) {
    const TArcDocument* doc = form.CurrentDocument();
    return doc ? doc->Kind() : form.FDocKind;
}

void showImportError(const QString& text) {
    rtl::ask(rtl::DlgKind::Warning, kImportErrorCaption, text, rtl::mbOK);
}

QString importErrorText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const rtl::Exception*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

// The schema in use lies in the archive folder; a kind imported for the first time starts from the
// program's sample, which is copied there once and then kept as the user edits it.
QString importSchemaInArchive(int kind) {
    const QString name = ImportSchemaName(kind);
    const QString schema = RealPath(ArchiveFolderPath + name);
    if (QFileInfo(schema).isFile())
        return schema;
    const QString sample = RealPath(ProgramDir + u"SAMPLES\\"_s + name);
    if (QFileInfo(sample).isFile()) {
        // QFile::copy does not overwrite, so whatever still holds the name without being a regular
        // file has to go first.
        QFile::remove(schema);
        if (!QFile::copy(sample, schema))
            throw rtl::Exception(u"Не удалось скопировать файл %1 в %2"_s.arg(sample, schema));
    }
    // Without a sample the path comes back although no file lies there; runImport uses it only as
    // the default for the remembered schema.
    return schema;
}

// The library fills the whole set of tables or the document would be loaded from a part of it.
void copyImportTables(int kind, const QString& folder) {
    for (int t = 1; t <= 7; ++t) {
        const QString name = importWorkName(kind, t);
        if (name.isEmpty())
            continue;
        // The mask "name.*" takes every file that shares the table's base name, so files kept
        // beside the table travel with it.
        if (!CopyFilesByMask(WorkDir, importWithExtension(name, u".*"_s), folder, false))
            throw rtl::Exception(u"Не удалось скопировать файлы таблицы %1 во временную папку %2"_s.arg(name, folder));
    }
}

// The chosen spreadsheet; empty when the user cancelled or chose no existing file.
QString chooseImportSource(TDocShowForm& form, const QString& initial) {
    QFileDialog dialog(&form);
    dialog.setObjectName(u"dlgImportOpen"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(u"Выбор файла для импорта данных"_s);
    const QStringList filters{u"Файлы Excel (*.xls)"_s, u"Все файлы (*)"_s};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(u"xls"_s);
    if (!initial.isEmpty()) {
        dialog.setDirectory(QFileInfo(initial).absolutePath());
        dialog.selectFile(initial);
    }
    if (vcl::execDialog(dialog, {u"file"_s, dialog.windowTitle(), initial, {}, {}, filters}) != QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    // Without a selection value(0) is an empty string, which is no file, so that case also ends as
    // a cancel.
    return QFileInfo(chosen).isFile() ? chosen : QString();
}

// Every record carries the document's archive number, whatever the spreadsheet gave; natural order,
// so that writing the key does not move the record under the loop. The load reads the header from
// the current record, so each table is left at its first.
void stampImportTables(TArchivModule& module, const TArcDocument& doc) {
    const int number = doc.KeyValue()->GetAsInteger();
    const QString field = doc.KeyValue()->StoredFieldName();
    for (int t = 1; t <= 7; ++t) {
        TLTable* table = module.Table(t);
        if (!table || !table->GetActive())
            continue;
        if (table->FieldNum(field) == 0)
            throw rtl::Exception(u"В таблице %1 нет поля %2"_s.arg(table->GetNormalName(), field));
        // A character field gets the number in the ArchKey form, a field of another type the plain
        // digits.
        const QString key = table->FieldType(field) == u"C"_s ? ArchKey(number) : QString::number(number);
        const int order = table->IndexOrd();
        // Packing comes before the loop and needs the table opened exclusively, which
        // loadImportedDocument asks of the module.
        table->Pack();
        table->SetOrder(0);
        if (!table->LockFile())
            throw rtl::Exception(u"Таблица %1 занята"_s.arg(table->GetNormalName()));
        for (table->GoTop(); !table->Eof(); table->Skip()) {
            table->PutFieldText(field, key);
            table->Commit();
        }
        table->SetOrder(order);
        table->GoTop();
    }
}

// Shared by the successful load and the recovery. The first item (items count from 1) is made
// current before the controls are bound, so that the item's controls have an item to show.
void showLoadedDocument(TDocShowForm& form, TArcDocument& doc) {
    form.ReloadDocument(false);
    if (doc.ItemCount() > 0)
        doc.SetCurrentItem(1);
    doc.BindControls(&form);
    doc.BindCurrentItem(&form);
}

// After a failed load the window shows the document as it was before the import, from the working
// tables written when the import began, rather than whatever was loaded so far.
void reloadFromWorkTables(TDocShowForm& form, TArcDocument& doc) {
    try {
        TArchivModule* own = doc.ArchivModule();
        if (own && own->OpenAll()) {
            doc.LoadDocument(own, 0, false);
            own->CloseAll();
        }
        form.SetFillMode(doc.ReadTypeCode(0));
        showLoadedDocument(form, doc);
    } catch (const std::exception& e) {
        // An exception during the load skips the CloseAll above, so the tables are closed here.
        // The second error gets its own message and goes no further, and the import still ends as
        // failed.
        if (TArchivModule* own = doc.ArchivModule())
            own->CloseAll();
        showImportError(importErrorText(e));
    }
}

bool loadImportedDocument(TDocShowForm& form, TArcDocument& doc, const QString& folder) {
    LongProcess().Start(u"Ждите..."_s, u"Загрузка данных ..."_s, 1);
    // The destructor ends the progress display on every way out, exceptions included.
    struct Finish {
        ~Finish() { LongProcess().Finish(); }
    } finish;
    TArchivModule module;
    module.SetExclusive(true);
    // The import reads every table of the kind from the folder: a missing one is told.
    module.WarnMissing = false;
    // The copies kept their working names, so the module opens them as a working set that lies in
    // another folder.
    module.SetArchive(StoredFolder(folder), doc.Kind(), anWorking);
    if (!module.OpenAll()) {
        module.CloseAll();
        return false;
    }
    try {
        // Up to here the model is untouched, so an error only closes the tables and passes on to
        // ImportFromSpreadsheet for its message.
        stampImportTables(module, doc);
    } catch (...) {
        module.CloseAll();
        throw;
    }
    try {
        // From this step the model is being replaced, so an error is handled here: the tables are
        // closed, the message is shown and the document is read back from the working tables.
        doc.DropExtraItems();
        doc.LoadDocument(&module, 0, false);
        module.CloseAll();
        form.SetFillMode(doc.ReadTypeCode(0));
        showLoadedDocument(form, doc);
    } catch (const std::exception& e) {
        module.CloseAll();
        showImportError(importErrorText(e));
        reloadFromWorkTables(form, doc);
        return false;
    }
    // Closing the window must not drop the import unasked.
    doc.SetModified(true);
    form.UpdateCaption();
    return true;
}

bool runImport(TDocShowForm& form, const QString& folder, QPointer<QWidget>& control) {
    // Noted before anything can move the focus. The caller's clean-up restores it, and the
    // QPointer turns null if the control is destroyed meanwhile.
    control = form.CurrentControl();
    // The editor is committed before the save, because the saved tables are both what the library
    // gets as copies and what a failed load is restored from.
    form.CommitEditor(false);
    if (!form.SaveToWorkTables())
        return false;
    TArcDocument* doc = form.CurrentDocument();
    if (!doc)
        return false;
    const int kind = doc->Kind();
    const QString target = folder + u'/';
    const QString schemaDefault = importSchemaInArchive(kind);
    copyImportTables(kind, target);

    const QString key = ImportSettingsKey(kind);
    QString schema;
    QString initial;
    ReadRegistryString(key, u"SchemaFile"_s, schemaDefault, win::RegistryRoot::CurrentUser, schema);
    ReadRegistryString(key, u"SourseFile"_s, QString(), win::RegistryRoot::CurrentUser, initial);
    QString source = chooseImportSource(form, initial);
    if (source.isEmpty())
        return false;
    if (!QuillmapEditSchema(schema, source))
        return false;
    // Both choices are stored before the data is read, so after a failed import the next attempt
    // starts from the same files. "SourseFile" is the stored value's name; another spelling would
    // lose the users' remembered paths.
    WriteRegistryString(key, u"SourseFile"_s, source, win::RegistryRoot::CurrentUser);
    WriteRegistryString(key, u"SchemaFile"_s, schema, win::RegistryRoot::CurrentUser);
    if (!QuillmapImportData(source, target, schema, false))
        throw rtl::Exception(u"Данные из файла %1 не загружены"_s.arg(source));
    return loadImportedDocument(form, *doc, folder);
}

}  // namespace

QString ImportSchemaName(int kind) {
    return importWithExtension(importWorkName(kind, 1), u".ims"_s);
}

QString ImportSettingsKey(int kind) {
    return u"Import_From_Excel\\"_s + QString::number(kind);
}

// The sample schema is required even when the archive folder already has its own copy. A kind
// whose first slot names no working table never gets the import.
bool ImportAvailable(const TDocShowForm& form) {
    const QString first = importWorkName(importKind(form), 1);
    if (first.isEmpty())
        return false;
    return QFileInfo(QuillmapLibraryPath()).isFile() &&
           QFileInfo(RealPath(ProgramDir + u"SAMPLES\\"_s + ImportSchemaName(importKind(form)))).isFile();
}

bool ImportFromSpreadsheet(TDocShowForm& form) {
    // The flag also keeps a second import out. This return stands before the clean-up object
    // exists, so a refused call does not clear the flag of the work in progress.
    if (form.FAutoSaving)
        return false;
    form.FAutoSaving = true;
    QString folder;
    QPointer<QWidget> control;
    struct CleanUp {
        TDocShowForm& form;
        QString& folder;
        QPointer<QWidget>& control;
        ~CleanUp() {
            // The folder stays empty if making it failed, and an empty QDir path means the current
            // directory, so the test must stand before the recursive removal.
            if (!folder.isEmpty())
                QDir(folder).removeRecursively();
            form.FAutoSaving = false;
            form.RestoreFocus(control);
        }
    } cleanUp{form, folder, control};
    try {
        folder = MakeTempFtpDir();
        return runImport(form, folder, control);
    } catch (const std::exception& e) {
        // The clean-up object lives outside the try block, so the flag is still set while this
        // message is open.
        showImportError(importErrorText(e));
        return false;
    }
}
