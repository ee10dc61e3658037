/*
 * Runs one modal selection from a reference table. Select opens the table, fills the grid,
 * restores the search field, sort order and window size, places the window, and after the dialog
 * copies the current record and saves the view. Its helpers share table_, grid_ and sortOrders_,
 * which are set in Select and cleared by finish. PrepareGridSetupDir must run before ViewFile is
 * used, as it sets the folder. Errors in reading or saving a view file are logged and do not stop
 * the selection.
 */
#include "framework/refpicker/UStdVisualNSI.h"

#include "framework/bufferstubs/UDBRecVars.h"
#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrLogManager.h"
#include "framework/dbmanager/DbPaths.h"
#include "framework/dbmanager/MemIniFile.h"
#include "framework/dbmanager/UQorDBManager.h"
#include "framework/gridviews/FGridSetup.h"
#include "framework/gridviews/Ugridviewstorage.h"
#include "framework/gridviews/dxDBGrid.h"
#include "framework/refpicker/FSprav.h"
#include "framework/refpicker/UNSIManager.h"
#include "framework/values/Uvarseg.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/Field.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

#include <exception>
#include <memory>

namespace {

const QString kSearch = QStringLiteral("Search");

// A folder this user can make and write files into.
bool usableFolder(const QString& folder) {
    // mkpath also succeeds for a folder that is already there, so it says nothing about write
    // access; the probe file tests that and removes itself on return.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/probe-XXXXXX"));
    return probe.open();
}

int readInt(const TMemIniFile* ini, const QString& key, int defaultValue) {
    bool ok = false;
    // toInt needs the whole text to be a number: "640" gives 640, while "640px", an empty text or
    // a null ini gives the default.
    const int value = ini ? ini->ReadString(kSearch, key, QString()).trimmed().toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

void logViewError(const QString& tableName, const std::exception& e) {
    qOrLogError(QStringLiteral("Не удалось прочитать или сохранить вид таблицы %1: %2")
                    .arg(tableName, QString::fromUtf8(e.what())));
}

// The view file as read; one that cannot be read is no view (the table shows as on first use).
std::unique_ptr<TMemIniFile> readView(const QString& file, const QString& tableName) {
    try {
        return std::make_unique<TMemIniFile>(file);
    } catch (const std::exception& e) {
        logViewError(tableName, e);
        return nullptr;
    }
}

// The parameter's integer value; none when the segment lacks it or it is no number.
bool positionParam(TVarSegment* params, const QString& name, int& value) {
    if (!params || params->cmdVarIndexByName(name) < 0)
        return false;
    bool ok = false;
    value = params->cmdVarByName(name)->RAsString().trimmed().toInt(&ok);
    return ok;
}

}  // namespace

TSTDVisualNSI::~TSTDVisualNSI() = default;

QString TSTDVisualNSI::GetGridSetupDir() const {
    QString folder;
    if (Manager)
        folder = win::IniFile(Manager->GetSettingsFile())
                     .readString(QStringLiteral("Visual"), QStringLiteral("GridSetupDir"), QString());
    if (folder.isEmpty())
        folder = qOrGetModulePath() + QStringLiteral("ppdnsi");
    return dbpaths::resolveAliased(folder);
}

void TSTDVisualNSI::PrepareGridSetupDir() {
    gridSetupDir_ = dbpaths::realPath(GetGridSetupDir());
    if (!usableFolder(gridSetupDir_)) {
        // A program folder the user may not write to: the views live in the user's own folder then.
        gridSetupDir_ = win::configFolder() + QStringLiteral("/ppdnsi");
        QDir().mkpath(gridSetupDir_);
    }
}

QString TSTDVisualNSI::ViewFile(const QString& tableName) const {
    return QDir(gridSetupDir_).filePath(tableName + QStringLiteral(".ini"));
}

void TSTDVisualNSI::LoadFieldCaptions(TQorTable& table) {
    vcl::TableDataset* dataset = table.GetDataSet();
    for (int i = 0; i < dataset->fieldCount(); ++i) {
        vcl::Field* field = dataset->field(i);
        field->setDisplayLabel(table.Def->GetFieldCaption(field->fieldName()));
    }
}

void TSTDVisualNSI::PrepareGrid(TdxDBGrid& grid, TQorTable& table) {
    grid.BeginUpdate();
    grid.DestroyColumns();
    // Old bands are deleted from the last down to none and a fresh one is added before the columns
    // are made. If the view then fails to load, the grid goes on from these defaults.
    while (grid.BandCount() > 0)
        grid.DeleteBand(grid.Bands(grid.BandCount() - 1));
    grid.AddBand();
    grid.CreateDefaultColumns();
    try {
        GridViewLoad(grid, ViewFile(table.GetName()), &table);
    } catch (const std::exception& e) {
        logViewError(table.GetName(), e);
    }
    grid.EndUpdate();
}

void TSTDVisualNSI::SetupGrid() {
    if (!grid_ || !table_)
        return;
    // Saved without the form, so the Search section is not written here; Select writes it after
    // the dialog.
    TGridSetupForm::Execute(*grid_, grid_->window());
    saveView();
}

void TSTDVisualNSI::LoadSortOrders() {
    sortOrders_.clear();
    if (!table_ || !table_->IndexList)
        return;
    // An entry's place here is its number in the window's sort list: with indexes A, B, C and B
    // not for sorting, 0 is A and 1 is C. The pointers refer to the table's own list and are
    // dropped by finish.
    for (const auto& index : table_->IndexList->Items)
        if (index->Def->GetUseInSort())
            sortOrders_.push_back(index.get());
}

QStringList TSTDVisualNSI::GetSortOrdersList() const {
    QStringList captions;
    for (const TQorIndex* index : sortOrders_)
        captions << index->Def->GetSortCaption();
    return captions;
}

void TSTDVisualNSI::SetOrderEvent(int index) {
    if (table_ && index >= 0 && index < int(sortOrders_.size()))
        table_->SetCurIndex(sortOrders_[size_t(index)]);
}

void TSTDVisualNSI::saveView(const TSpravForm* form) {
    if (!grid_ || !table_)
        return;
    const QString viewFile = ViewFile(table_->GetName());
    // The choice stands even when its view cannot be kept.
    try {
        GridViewSave(*grid_, viewFile);
        if (!form)
            return;
        // Opened after GridViewSave has written the file, so that UpdateFile keeps the grid's new
        // sections beside Search.
        TMemIniFile view(viewFile);
        view.WriteString(kSearch, QStringLiteral("Field"), table_->Owner.Owner.GetLSFld());
        view.WriteString(kSearch, QStringLiteral("Order"), QString::number(form->GetSortOrder()));
        view.WriteString(kSearch, QStringLiteral("Width"), QString::number(form->width()));
        // The shown window has lost its caption height: 480 shown with a caption of 30 is stored
        // as 510, which shrinks to 480 again at the next use.
        view.WriteString(kSearch, QStringLiteral("Height"),
                         QString::number(form->height() + TSpravForm::CaptionBarHeight()));
        view.UpdateFile();
    } catch (const std::exception& e) {
        logViewError(table_->GetName(), e);
    }
}

void TSTDVisualNSI::finish(TSpravForm& form) {
    // table_ is still null when Select failed before the filter and the search were set up, so
    // there is nothing to undo then. The search must drop the form's controls here, as they are
    // destroyed with the form when Select returns.
    if (table_) {
        table_->SetFiltered(false);
        table_->Owner.Owner.SetLightSearch(form.btnField, form.ESearch, form.btnFirst, form.btnNext,
                                           form.btnFilter, nullptr, {}, {}, {});
    }
    sortOrders_.clear();
    table_ = nullptr;
    grid_ = nullptr;
}

bool TSTDVisualNSI::Select(const QString& tableName, TVarSegment* locate, TVarSegment* result,
                           TVarSegment* params) {
    if (!Manager || !Manager->GetTablesManager())
        return false;
    TQorTable* table = Manager->GetTablesManager()->GetQorTable(tableName);
    if (!table)
        return false;
    TQorDBManager& base = table->Owner.Owner;
    TSpravForm form;
    bool chosen = false;
    try {
        LoadFieldCaptions(*table);
        form.DataSource->setDataset(table->GetDataSet());
        PrepareGridSetupDir();
        PrepareGrid(*form.Grid, *table);
        // Set before the filter and the search: from here on finish undoes both if a later step
        // throws.
        table_ = table;
        grid_ = form.Grid;
        form.OnSetViewGrid = [this] { SetupGrid(); };
        table->SetFiltered(true);
        base.SetLightSearch(form.btnField, form.ESearch, form.btnFirst, form.btnNext, form.btnFilter,
                            form.DataSource, {}, {}, {});
        // The view was applied as the grid was made: a second load would add its bands after the first
        // again, and the file would grow by them at every use.
        LoadSortOrders();
        form.SetSortOrdersList(GetSortOrdersList());

        QString keyFields;
        QVariant keyValues;
        if (locate)
            PrepareLocate(*locate, keyFields, keyValues);
        // Letter case is ignored and the beginning of a key is enough, so "iva" can stand on
        // "Ivanov"; without key values the first record is current.
        if (!keyValues.isNull())
            table->Locate(keyFields, keyValues, vcl::loCaseInsensitive | vcl::loPartialKey);
        else
            table->First();

        {
            const std::unique_ptr<TMemIniFile> view = readView(ViewFile(table->GetName()), table->GetName());
            const QString field = view ? view->ReadString(kSearch, QStringLiteral("Field"), QString()) : QString();
            form.resize(readInt(view.get(), QStringLiteral("Width"), form.width()),
                        readInt(view.get(), QStringLiteral("Height"), form.height()));
            if (!field.isEmpty())
                base.SetLSFld(field);
            form.SetupOrder(readInt(view.get(), QStringLiteral("Order"), -1));
            // The entry really selected is used, not the number read, so a stored order the list
            // does not have never reaches the table. OnSortOrder is set further down, so this call
            // is what sets the index.
            SetOrderEvent(form.GetSortOrder());
        }
        form.SetRecCount(table->Count());
        form.OnSortOrder = [this](int index) { SetOrderEvent(index); };

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int caption = TSpravForm::CaptionBarHeight();
        int x = 0, y = 0;
        // ShowPosX is where the window's right edge goes, ShowPosY its top; unless both are
        // numbers, the window is centred.
        if (positionParam(params, QStringLiteral("ShowPosX"), x) &&
            positionParam(params, QStringLiteral("ShowPosY"), y)) {
            // The height still includes the caption that goes on showing. On a screen 1080 high,
            // with caption 30, height 510 and y 700, the bottom would be at 1180, so top becomes
            // 1080 + 30 - 510 = 600.
            int top = y;
            if (y + form.height() - caption > screen.height())
                top = screen.height() + caption - form.height();
            form.move(std::max(0, x - form.width()), top);
        } else {
            form.move(screen.x() + (screen.width() - form.width()) / 2,
                      screen.y() + (screen.height() - form.height()) / 2);
        }

        vcl::DialogRecord record;
        record.sort = form.objectName();
        record.title = form.windowTitle();
        record.buttons = QStringList{form.OKBtn->text(), form.CancelBtn->text()};
        // A table with no record stands at its end (the engine leaves the beginning mark off then): nothing
        // to copy.
        if (vcl::execDialog(form, record) == QDialog::Accepted && !table->GetEOF()) {
            // A null result still counts as a choice; the record is just not copied.
            if (result)
                DBRecToVars(*table->GetDataSet(), *result, true, true);
            chosen = true;
        }

        // Runs after a cancelled dialog too, and before finish, which clears the grid_ and table_
        // it needs.
        saveView(&form);
    } catch (...) {
        finish(form);
        throw;
    }
    finish(form);
    return chosen;
}
