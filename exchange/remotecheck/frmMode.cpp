/*
 * Shows the declarations already examined as lines of a list and records which way the user goes
 * on. AddDecl fills the list before Execute shows it; afterwards the caller reads Outcome and
 * Chosen. Each way of closing handled here ends with Accepted, so the dialog code does not tell
 * the two answers apart.
 */
#include "exchange/remotecheck/frmMode.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMode::TfrmMode(QWidget* parent) : THelpBtnForm(parent) {
    setObjectName(QStringLiteral("frmMode"));
    setWindowTitle(QStringLiteral("Выбор декларации ..."));
    // CustomizeWindowHint drops the default title-bar buttons, and only the title is asked for
    // again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 360);
    auto* root = new QVBoxLayout(this);
    auto* note =
        new QLabel(QStringLiteral("Сервер удалённой проверки ранее проверил перечисленные ниже декларации, "
                                  "однако их результаты ещё не были просмотрены. Чтобы просмотреть "
                                  "результат проверки, выберите декларацию и нажмите \"Результат...\"."),
                   this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    root->addWidget(note);
    auto* headings = new QHBoxLayout;
    for (const QString& heading :
         {QStringLiteral("Арх. №"), QStringLiteral("Дата"), QStringLiteral("Декларация рег. №")})
        headings->addWidget(new QLabel(heading, this));
    root->addLayout(headings);
    lbDecl = new QListWidget(this);
    lbDecl->setObjectName(QStringLiteral("lbDecl"));
    // The columns are made of blanks, so the lines need a font of fixed width.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lbDecl->setFont(fixed);
    root->addWidget(lbDecl, 1);
    auto* buttons = new QHBoxLayout;
    auto* btnCheck = new QPushButton(QStringLiteral("НЕТ, я хочу проверить текущую декларацию!"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    auto* btnShow = new QPushButton(QStringLiteral("Результат..."), this);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    buttons->addWidget(btnCheck);
    buttons->addStretch();
    buttons->addWidget(btnShow);
    root->addLayout(buttons);
    connect(btnCheck, &QPushButton::clicked, this, &TfrmMode::checkCurrent);
    connect(btnShow, &QPushButton::clicked, this, &TfrmMode::showResult);
    // A double click selects the line first, so it acts like choosing the line and pressing the
    // button.
    connect(lbDecl, &QListWidget::itemDoubleClicked, this, &TfrmMode::showResult);
}

void TfrmMode::AddDecl(const TDeclInfo& info) {
    // The identifiers run parallel to the list: row n of lbDecl belongs to ids_[n], so lines must
    // not be sorted, removed or added elsewhere.
    ids_.append(info.IdRec());
    const QString blanks(10, u' ');
    const QString& date = info.Date();
    // Takes day, month and the last two digits of the year by position: "05.03.2004" gives
    // "050304". An empty date gives an empty text, as mid past the end returns nothing.
    const QString ddmmyy = (date.mid(0, 2) + date.mid(3, 2) + date.mid(8, 2)).trimmed();
    const QString number = QString::number(info.ArchNum());
    // A negative archive number leaves the first column blank, while the last part of the
    // registration number is still made from it.
    lbDecl->addItem(LeftFill(info.ArchNum() < 0 ? QString() : number, 10, u' ') + blanks +
                    LeftFill(date, 10, u' ') + blanks + LeftFill(info.Customs(), 8, u' ') + u'/' + ddmmyy +
                    u'/' + LeftFill(number, 6, u'0'));
}

void TfrmMode::Execute() {
    QStringList lines;
    // The lines are collected anew at each showing, so the dialog helper gets the list as it
    // stands.
    for (int i = 0; i < lbDecl->count(); ++i)
        lines << lbDecl->item(i)->text();
    vcl::execDialog(*this, {objectName(), windowTitle(), {}, {}, {}, lines});
}

void TfrmMode::checkCurrent() {
    outcome_ = QStringLiteral("BEFORE_CHECK");
    done(QDialog::Accepted);
}

// Turns Escape into an ordinary answer; the base class would close the dialog as rejected and
// leave the outcome as it was.
void TfrmMode::reject() {
    checkCurrent();
}

void TfrmMode::showResult() {
    outcome_ = QStringLiteral("BEFORE_SHOW");
    const int row = lbDecl->currentRow();
    // The current row is -1 when nothing is selected. That case and an identifier of zero or less
    // both count as no choice.
    chosen_ = row >= 0 && row < ids_.size() ? ids_[row] : 0;
    if (chosen_ > 0) {
        done(QDialog::Accepted);
        return;
    }
    // The dialog stays open after the warning. The outcome already says "BEFORE_SHOW" then, but
    // the next button pressed sets it again before closing.
    rtl::ask(rtl::DlgKind::Warning, QString(), QStringLiteral("Не выбрана ни одна декларация для проверки !"),
             rtl::mbOK);
}
