/*
 * Shows two statement texts of an answer record in read-only boxes and waits until the window is
 * closed. ShowAccounts fills both boxes before it runs the dialog, so the texts are a snapshot of
 * the record that is current at the call. Keys arrive through HandleKey and are turned into button
 * clicks, so key and mouse take the same path. However it ends, done puts the shared printer back
 * to portrait.
 */
#include "exchange/comm/frmScheta.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Field.h"
#include "platform/vcl/ModalDialog.h"
#include "platform/vcl/Printer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing settings item and a blank value both fall back to the default font; a name with spaces
// around it is trimmed before use.
QString fontSetting(TString* item, const QString& defaultFont) {
    return item && !item->Value.trimmed().isEmpty() ? item->Value.trimmed() : defaultFont;
}

QPlainTextEdit* statementBox(QWidget* parent, const char* name, const QFont& font) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    // Lines are not wrapped, because the statements are laid out in columns of fixed-pitch text
    // that wrapping would break up; the scroll bars reach the rest.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFont(font);
    return box;
}

// The statement as the centre wrote it: the table's OEM translation is off while it is read.
QString statementText(TSouz& answer, const QString& field) {
    // The flag belongs to the table, which other code may read too, so its earlier value is put
    // back and not simply set to true.
    const bool translated = answer.translate();
    answer.setTranslate(false);
    const QString text = answer.fieldByName(field).asString();
    answer.setTranslate(translated);
    // Trimming only decides whether there is anything to show. The text itself is returned
    // untrimmed, so leading spaces keep their columns.
    return text.trimmed().isEmpty() ? QStringLiteral("Нет информации") : text;
}

}  // namespace

TfrmScheta::TfrmScheta(QWidget* parent) : TKeyedGetForm(parent) {
    setObjectName(QStringLiteral("frmScheta"));
    setWindowTitle(QStringLiteral("Состояние счетов организации"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const QString defaultFont = QStringLiteral("Courier New Cyr");
    // Settings may be absent here; both fonts then use the default.
    TSettings* s = Settings();
    setFont(QFont(fontSetting(s ? s->SetGlobal->FixedFont : nullptr, defaultFont)));
    const QFont reportFont(fontSetting(s ? s->SetRReport->ReportFont : nullptr, defaultFont));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Начисления"), this));
    mLC_N = statementBox(this, "mLC_N", reportFont);
    layout->addWidget(mLC_N, 1);
    layout->addWidget(new QLabel(QStringLiteral("Платежи"), this));
    mLC_P = statementBox(this, "mLC_P", reportFont);
    layout->addWidget(mLC_P, 1);
    auto* buttons = new QHBoxLayout;
    btnBack = new QPushButton(QStringLiteral("Назад - F10"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnPrintP = new QPushButton(QStringLiteral("Печать платежей-F4"), this);
    btnPrintP->setObjectName(QStringLiteral("btnPrintP"));
    btnPrintN = new QPushButton(QStringLiteral("Печать начислений-F5"), this);
    btnPrintN->setObjectName(QStringLiteral("btnPrintN"));
    buttons->addWidget(btnPrintP);
    buttons->addWidget(btnPrintN);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    layout->addLayout(buttons);
    connect(btnBack, &QPushButton::clicked, this, &TfrmScheta::reject);
    resize(640, 480);
}

int TfrmScheta::ShowAccounts(TSouz& answer) {
    mLC_N->setPlainText(statementText(answer, QStringLiteral("LS_N")));
    mLC_P->setPlainText(statementText(answer, QStringLiteral("LS_P")));
    return vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, {}});
}

bool TfrmScheta::HandleKey(int key) {
    switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_F10:
            // While a print job runs, the first Esc or F10 only aborts it and reports that; the
            // window stays open, and a further press closes it. The printer is one shared
            // instance, so this covers a job started elsewhere as well.
            if (vcl::Printer::instance().printing()) {
                vcl::Printer::instance().abort();
                rtl::ask(rtl::DlgKind::Information, QString(), QStringLiteral("Печать прервана"), rtl::mbOK);
            } else {
                btnBack->click();
            }
            return true;
        case Qt::Key_F4:
            btnPrintP->click();
            return true;
        case Qt::Key_F5:
            btnPrintN->click();
            return true;
        default:
            return false;
    }
}

void TfrmScheta::done(int result) {
    // The statements may have turned the sheet; the printer goes back upright.
    vcl::Printer& printer = vcl::Printer::instance();
    // The whole device mode is read, changed in one field and written back, so the printer's other
    // settings survive.
    vcl::DeviceMode mode = printer.deviceMode();
    mode.orientation = vcl::DMORIENT_PORTRAIT;
    printer.setDeviceMode(mode);
    TKeyedGetForm::done(result);
}
