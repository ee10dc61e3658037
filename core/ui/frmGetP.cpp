/*
 * Runs a modal folder picker. Execute copies the caller's folder into Path and clears Chosen,
 * showEvent moves the list to Path, and the button handlers set Chosen, and for a choice Path,
 * before they close the dialog. Execute writes Path back only when Chosen is set, so a cancelled
 * dialog leaves the caller's folder as it was.
 */
#include "core/ui/frmGetP.h"

#include "platform/vcl/ModalDialog.h"
#include "platform/widgets/DirectoryList.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

QPushButton* boldButton(const QString& caption, const QColor& color, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, color);
    b->setPalette(p);
    return b;
}

}  // namespace

TfrmGetP::TfrmGetP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetP"));
    setWindowTitle(QStringLiteral("Выбор пути..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(306, 231);
    DirectoryListBox1 = new TDirectoryList(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(1, 3, 304, 166);
    btnSelect = boldButton(QStringLiteral("Выбрать"), Qt::darkGreen, this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setGeometry(306 - 89 - 102 - 12, 231 - 25 - 8, 102, 25);
    btnCancel = boldButton(QStringLiteral("Отмена"), Qt::red, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(306 - 89 - 6, 231 - 25 - 8, 89, 25);
    connect(btnSelect, &QPushButton::clicked, this, [this] {
        Chosen = true;
        Path = StoredPath(DirectoryListBox1->Directory());
        // A folder may already end in the separator, as a drive root does, so one is added only
        // where it is absent: "C:\Docs" becomes "C:\Docs\", and "C:\" stays single.
        if (!Path.endsWith(u'\\'))
            Path += u'\\';
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Chosen = false;
        reject();
    });
}

// A path that cannot be opened leaves the list where it was.
void TfrmGetP::showEvent(QShowEvent* e) {
    QString start = Path;
    // Takes off the separator an earlier choice left, "C:\Docs\" giving "C:\Docs"; a lone "\"
    // survives because the loop stops at one character.
    while (start.size() > 1 && start.endsWith(u'\\'))
        start.chop(1);
    if (!start.isEmpty())
        DirectoryListBox1->SetDirectory(RealPath(start));
    QDialog::showEvent(e);
}

bool TfrmGetP::Execute(const QString& caption, QString& folder) {
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Выбор пути...") : caption);
    Path = folder;
    // Cleared before each run, so leaving the dialog by Esc, which runs neither button handler,
    // counts as a cancel even after an earlier choice.
    Chosen = false;
    if (DirectoryListBox1->Directory().isEmpty())
        DirectoryListBox1->SetDirectory(QDir::currentPath());
    const vcl::DialogRecord record{QStringLiteral("frmGetP"), windowTitle(), folder,
                                   {QStringLiteral("Выбрать"), QStringLiteral("Отмена")}, QString(), {}};
    vcl::execDialog(*this, record);
    if (!Chosen)
        return false;
    folder = Path;
    return true;
}
