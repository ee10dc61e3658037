/*
 * Sets the hours in which the update program is to work, writes them with the paths and the rate
 * date into an exchange INI file, and starts that program with the file's name. RunAutoUpdate
 * either calls StartUpdate directly or shows the dialog, whose OK reaches StartUpdate through
 * accept. ProductCode must be set before StartUpdate, which writes it out; UpdateFolder is read by
 * the constructor. The result is true only when the program was started.
 */
#include "exchange/comm/frmAutoNew.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/text/SystemRoutines.h"
#include "model/documents/ValKurs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

constexpr int kAutoNewHelp = 51;
const QString kSection = QStringLiteral("RVK");

QComboBox* numberList(QWidget* parent, const char* name, int count) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // An entry's position equals its number: item 7 shows 07. FormShow relies on this when it
    // selects an hour or a minute by index.
    for (int i = 0; i < count; ++i)
        list->addItem(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
    return list;
}

// A stored list position plus one, kept inside the list.
void selectStored(QComboBox* list, const win::IniFile& ini, const QString& key, const QString& defaultValue) {
    // A stored "3" gives position 2, the entry 02. Text that is not a number reads as 0, gives -1
    // and is clamped to the first entry; 99 in an hour list ends at 23. The list must be filled
    // before this call, as std::clamp needs an upper bound not below the lower one.
    const int position = ini.readString(kSection, key, defaultValue).trimmed().toInt() - 1;
    list->setCurrentIndex(std::clamp(position, 0, list->count() - 1));
}

bool realFileExists(const QString& storedPath) {
    return QFileInfo(RealPath(storedPath)).isFile();
}

}  // namespace

TfrmAutoNew::TfrmAutoNew(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(QStringLiteral("frmAutoNew"));
    setWindowTitle(QStringLiteral("Настройки Авто обновления"));
    SetHelpContext(kAutoNewHelp);

    cbHourFrom = numberList(this, "cbHourFrom", 24);
    cbMinFrom = numberList(this, "cbMinFrom", 60);
    cbHourTo = numberList(this, "cbHourTo", 24);
    cbMinTo = numberList(this, "cbMinTo", 60);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmAutoNew::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAutoNew::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Время работы обновляющей программы"), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("с"), this), 0, 0);
    grid->addWidget(cbHourFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), this), 0, 2);
    grid->addWidget(cbMinFrom, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("по"), this), 1, 0);
    grid->addWidget(cbHourTo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), this), 1, 2);
    grid->addWidget(cbMinTo, 1, 3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    const win::IniFile settings(WorkDir + QStringLiteral("TALVIR.INI"));
    selectStored(cbHourFrom, settings, QStringLiteral("RVKHourFrom"), QStringLiteral("3"));
    selectStored(cbMinFrom, settings, QStringLiteral("RVKMinFrom"), QStringLiteral("1"));
    selectStored(cbHourTo, settings, QStringLiteral("RVKHourTo"), QStringLiteral("9"));
    selectStored(cbMinTo, settings, QStringLiteral("RVKMinTo"), QStringLiteral("1"));
    // Read from the program's folder, not from the work folder as the hours above. Without the key
    // UpdateFolder stays empty.
    UpdateFolder = win::IniFile(ProgramDir + QStringLiteral("INSTALL.INF"))
                       .readString(kSection, QStringLiteral("RVKPATH"), QString())
                       .trimmed();
}

// Each show sets the hours anew through FormShow, replacing what the constructor selected from
// TALVIR.INI.
void TfrmAutoNew::showEvent(QShowEvent* event) {
    THelpBtnForm::showEvent(event);
    FormShow();
}

// The window runs from the current minute to 23:59. RunAutoUpdate calls this itself for a silent
// run, where the form is not shown and no show event comes.
void TfrmAutoNew::FormShow() {
    const QTime now = AutoUpdateTimeNow();
    cbHourFrom->setCurrentIndex(now.hour());
    cbMinFrom->setCurrentIndex(now.minute());
    cbHourTo->setCurrentIndex(23);
    cbMinTo->setCurrentIndex(59);
}

bool TfrmAutoNew::Execute() {
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}}) == QDialog::Accepted;
}

void TfrmAutoNew::accept() {
    // OK is the default button, so Enter can arrive here while a list is dropped down; it then
    // closes the list and the dialog stays open.
    for (QComboBox* list : {cbHourFrom, cbMinFrom, cbHourTo, cbMinTo})
        if (list->view()->isVisible()) {
            list->hidePopup();
            return;
        }
    // A failed start closes the dialog as rejected, so Execute returns false just as after Cancel.
    // StartUpdate has told the user by then.
    if (StartUpdate())
        THelpBtnForm::accept();
    else
        reject();
}

// Serves both ends of the window. The entries already have two digits, so hour 7 and minute 5 give
// 07:05:00.
QString TfrmAutoNew::windowEnd(const QComboBox* hour, const QComboBox* minute) const {
    return hour->currentText() + u':' + minute->currentText() + QStringLiteral(":00");
}

bool TfrmAutoNew::StartUpdate() {
    const QString iniName = WorkDir + QStringLiteral("RVKRENEW.INI");
    const QString report = WorkDir + QStringLiteral("RVKREPOR.TXT");
    // Both files go first, so that an earlier run's report is not taken for this one's and no old
    // keys remain in the exchange file.
    QFile::remove(RealPath(report));
    QFile::remove(RealPath(iniName));

    // The update program fetches the rates from the day before the latest one the program knows.
    const rtl::DateTime latest = std::max(ValKurs().RateDate, ValKurs().GetLatestUsdDate());
    TString* rateFolder = Settings()->SetAutoUpdate->AutoValDir;
    // A folder that is not there makes the setting fall back through Reset; the folder it then
    // names is created if needed.
    if (!QFileInfo(RealPath(rateFolder->Value)).isDir())
        rateFolder->Reset();
    QDir().mkpath(RealPath(rateFolder->Value));

    // Everything must be in this file before the program is started below, since its name is all
    // the program is given.
    win::IniFile ini(iniName);
    ini.writeString(kSection, QStringLiteral("ID"), ProductCode);
    ini.writeString(kSection, QStringLiteral("Time_From"), windowEnd(cbHourFrom, cbMinFrom));
    ini.writeString(kSection, QStringLiteral("Time_To"), windowEnd(cbHourTo, cbMinTo));
    ini.writeString(kSection, QStringLiteral("EXE"), StoredPath(ExeName()));
    ini.writeString(kSection, QStringLiteral("EXEDIR"), WorkDir);
    ini.writeString(kSection, QStringLiteral("Report"), report);
    ini.writeString(kSection, QStringLiteral("CurReqDate"), rtl::dateToStr(latest - 1));
    ini.writeString(kSection, QStringLiteral("CurRecvDir"), rateFolder->Value);

    QString program = JoinPath(UpdateFolder, QStringLiteral("INTEGR.EXE"));
    // INTEGR.EXE comes first. MAINTAIN.EXE is not checked for here, so its absence is left to
    // RunProgramWithRetry.
    if (!realFileExists(program))
        program = JoinPath(UpdateFolder, QStringLiteral("MAINTAIN.EXE"));
    // Started in its own folder with the exchange file as its one argument, whatever the paths hold.
    if (RunProgramWithRetry(program, {iniName}, SW_SHOWNORMAL, UpdateFolder))
        return true;
    rtl::ask(rtl::DlgKind::Information, QString(),
             QStringLiteral("Возникли ошибки при запуске\rобновляющей программы."), rtl::mbOK);
    return false;
}

bool RunAutoUpdate(QWidget* owner, const QString& product, bool silent) {
    TfrmAutoNew form(owner);
    form.ProductCode = product;
    if (!silent)
        return form.Execute();
    // silent leaves out only the dialog: the hours are set the same way, and a failed start still
    // shows its message.
    form.FormShow();
    return form.StartUpdate();
}
