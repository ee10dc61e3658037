/*
 * Loads a check result into the report. LoadErrors first probes ERRORS.DBF, then detaches the
 * grid, lets PrepareErrors build and open the working table, attaches the grid again and fills the
 * version label and the declaration list. A failed probe is shown to the user and answered with
 * false, whereas a failure in PrepareErrors leaves as an exception.
 */
#include "exchange/checkerrors/LoadErrors.h"

#include "core/data/AreaAccess.h"
#include "core/data/EngineText.h"
#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/checkerrors/CheckerVersion.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/ErrorTables.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// The two failures are kept apart because tellSource gives different advice for each: close the
// file elsewhere, or change the format setting.
enum class TSourceCheck { Fine, NotOpened, WrongLayout };

// Opens ERRORS.DBF in an area of its own only to see that it opens and has the mode's level field.
TSourceCheck checkSource(const QString& file, int mode) {
    // The level field tells the layouts apart: mode 1 has ERRLEVEL, modes 0 and 2 have ERR_LEVEL.
    // Those two therefore pass this check for each other.
    const int previous = sx_WorkArea({});
    int area = 0;
    TSourceCheck result = TSourceCheck::NotOpened;
    try {
        if (OpenTableArea(file, xbase::kOpenShared, xbase::kDriverCdx, area) == 1)
            result = sx_FieldNum(ErrorFields(mode).ErrLevel.toStdString()) != 0 ? TSourceCheck::Fine
                                                                                : TSourceCheck::WrongLayout;
    } catch (const std::exception&) {
        result = TSourceCheck::NotOpened;
    }
    // Runs after an exception too, if the area was opened. The probe must be closed here because
    // PrepareErrors opens the same file exclusively next.
    if (area != 0) {
        sx_Select(area);
        sx_Close();
    }
    sx_Select(previous);
    return result;
}

void tellSource(TSourceCheck check) {
    if (check == TSourceCheck::NotOpened)
        ShowMessageForm(u"Невозможно открыть файл."_s, mtError,
                        {u"Произошла ошибка открытия файла результатов ERRORS.DBF, пришедшего с обработчика. "
                         u"Убедитесь, что этот файл не открыт ни одной программой."_s,
                         u"Для повторного просмотра ошибок нажмите клавишу \"Ошибки\" в окне просмотра "
                         u"электронной копии."_s},
                        ButtonMask(bkOk));
    else
        ShowMessageForm(u"Некорректная структура."_s, mtError,
                        {u"Файл ошибок имеет структуру, не совпадающую с текущей настройкой формата "
                         u"принимаемых файлов."_s,
                         u"Для устранения этого войдите в настройки Удаленного контроля и на страничке "
                         u"отчеты поменяйте формат результатов."_s},
                        ButtonMask(bkOk));
}

void fillDeclarationList(const TErrorLoad& load) {
    QComboBox* box = load.DeclList;
    // Clearing and filling would otherwise signal a change of selection; LoadErrors calls
    // DeclListChanged once when the list is complete.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(kAllDeclarations);
    box->addItems(DeclarationNumbers(*load.Working, load.Mode));
    const QString selected = load.SelectedDecl.trimmed();
    // Index 0 stands for all declarations and is taken when nothing was selected. The search
    // starts at 1, and a number no longer in the list leaves -1, which is no selection.
    int index = selected.isEmpty() ? 0 : -1;
    for (int i = 1; index < 0 && i < box->count(); ++i)
        if (box->itemText(i).trimmed() == selected)
            index = i;
    box->setCurrentIndex(index);
}

}  // namespace

// Gives each registration number once, trimmed, in the order of first appearance. The numbers come
// from ND where the table has it, otherwise from the mode's expression evaluated on each record.
QStringList DeclarationNumbers(TSouz& table, int mode) {
    QStringList numbers;
    if (!table.active())
        return numbers;
    const bool hasNd = table.findField(u"ND"_s) != nullptr;
    const std::string expression = ToEngineText(RegNumberExpression(mode));
    QSet<QString> seen;
    const TSelectedArea scope(table.workArea());
    const uint32_t back = sx_RecNo();
    // Stored order also reaches records outside the tag "ND", which is why the loop tests ERR_CODE
    // itself.
    const int order = sx_SetOrder(0);
    // The table goes back to its order and record also when a number does not read.
    struct Restore {
        int order;
        uint32_t back;
        ~Restore() {
            sx_SetOrder(order);
            sx_Go(back);
        }
    } restore{order, back};
    // Restore was declared after scope and so is destroyed first, while the table's area is still
    // selected; swapping the two would reset order and record in another area.
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
        if (sx_Empty("ERR_CODE"))
            continue;
        const QString number =
            FromEngineText(hasNd ? sx_GetString("ND") : sx_EvalString(expression)).trimmed();
        if (!number.isEmpty() && !seen.contains(number)) {
            seen.insert(number);
            numbers.append(number);
        }
    }
    return numbers;
}

bool LoadErrors(const TErrorLoad& load, TLoadedErrors& loaded) {
    const QString folder = JoinNormalName(load.CopyFolder, QString());
    // Results of an earlier load are wiped before anything can fail, so a false answer leaves just
    // the folder filled in.
    loaded = {};
    loaded.CopyFolder = folder;
    if (const TSourceCheck check = checkSource(folder + u"ERRORS.DBF"_s, load.Mode);
        check != TSourceCheck::Fine) {
        tellSource(check);
        return false;
    }
    TSouz& working = *load.Working;
    if (load.Grid) {
        // The grid lets go of the table before PrepareErrors closes and reopens it. If that
        // raises, the grid stays without a table.
        load.Grid->SetTable(nullptr);
        load.Grid->SetFixedCols(1);
    }
    loaded.WorkFile =
        PrepareErrors(folder, working, load.Mode, load.Mode == emTKS ? nullptr : load.Explanation);
    if (load.Grid)
        load.Grid->SetTable(&working);
    if (load.Notes && TableFileExists(folder + u"ERRPRIM.DBF"_s)) {
        load.Notes->close();
        load.Notes->SetNormalName(folder + u"ERRPRIM.DBF"_s);
    }
    if (load.Mode != emTKS) {
        try {
            // ARGS is read from the current record, the first in the order "ND", where
            // PrepareErrors left the table.
            const TCheckerVersion version =
                CheckerVersionOf(working.findField(u"ARGS"_s) ? working.FieldAsString(u"ARGS"_s) : QString(),
                                 load.CheckProgram);
            loaded.Version = version.Version;
            loaded.CriticalLevel = version.CriticalLevel;
            if (load.VersionLabel)
                load.VersionLabel->setText(version.Label);
            NoticeNewerChecker(version.Version, load.CheckProgram);
        } catch (const std::exception&) {
            // The version only informs; the errors are there all the same.
        }
    }
    if (load.DeclList) {
        fillDeclarationList(load);
        if (load.DeclListChanged)
            load.DeclListChanged();
    }
    // The DeclListChanged callback may have moved the table, so it is put on its first record
    // again.
    working.first();
    return true;
}
