// The designer window's document files: opening by file, "@" resource name or zip archive, saving (also
// into an archive with a password), the save question before a document is replaced, the file dialogs
// and the history of opened documents.
//
// An archive comes from anywhere: it is unpacked into a private temporary folder, never beside itself
// (where a document of the user's own may lie under the same name), and its entries are checked there.
#include "framework/designer/Fdesign.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designer/Fehttp.h"

#include "framework/document/Uunibut.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/multidoc/PPUMulDoc.h"
#include "framework/render/page/Umprint.h"
#include "framework/tools/Uzip.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kDocumentFilter = QStringLiteral("Документы|*.ppd|Архивы|*.zip|Все файлы|*.*");

bool IsArchive(const QString& name) {
    return name.toLower().contains(QStringLiteral(".zip"));
}

void ShowError(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}

// The archive's password as the user types it, hidden; nullopt when cancelled.
std::optional<QString> AskPassword() {
    rtl::InputRequest request{QStringLiteral("Защита архива"), QStringLiteral("Пароль :"), QString(),
                              QString()};
    request.password = true;
    return rtl::questioner().input(request);
}

// The archive's document unpacked into the scratch folder; "" when it is not there (told to the user)
// or the password was not given.
QString Unpack(const QString& archive, const QTemporaryDir& scratch) {
    const QString real = designer::Resolved(archive);
    if (!scratch.isValid()) {
        ShowError(QStringLiteral("Ошибка распаковки архива \"%1\": %2").arg(archive, win::ownErrorWords(scratch.errorString())));
        return QString();
    }
    QString password;
    if (qorZipNeedsPassword(real)) {
        const std::optional<QString> typed = AskPassword();
        if (!typed)
            return QString();
        password = *typed;
    }
    try {
        qorUnZip(real, scratch.path(), password);
    } catch (const rtl::Exception& e) {
        ShowError(e.message());
        return QString();
    }
    // The document of the archive's base name, in whatever case the archive spells it.
    const QString document = designer::Resolved(
        scratch.path() + u'/' + designer::ChangeFileExt(QFileInfo(real).fileName(), QStringLiteral(".ppd")));
    if (!QFileInfo(document).isFile()) {
        ShowError(QStringLiteral("В архиве \"%1\" нет документа \"%2\"")
                      .arg(archive, QFileInfo(document).fileName()));
        return QString();
    }
    return document;
}

}  // namespace

bool TDesignForm::AutoSave() {
    if (!AutoSaveFlag || !Modified)
        return true;
    switch (SaveMode) {
        case 1:
            if (!fileName_.isEmpty()) {
                SaveWithBackup(fileName_);
            } else if (doc_->GetPage() && doc_->GetPage()->cmdDFC() > 0) {
                if (const QString name = SaveDocumentDialog(); !name.isEmpty())
                    cmdSave(name);
            }
            return true;
        case 2: {
            const int answer = rtl::ask(rtl::DlgKind::Confirmation, QString(),
                                        QStringLiteral("Документ %1 изменен. Сохранить?").arg(fileName_),
                                        rtl::mbYes | rtl::mbNo | rtl::mbCancel);
            if (answer == rtl::mrCancel)
                return false;
            if (answer == rtl::mrYes) {
                if (const QString name = SaveDocumentDialog(); !name.isEmpty())
                    SaveWithBackup(name);
            }
            return true;
        }
        default:
            return true;
    }
}

void TDesignForm::cmdLoad(const QString& Name) {
    if (!AutoSave())
        return;
    if (!httpForm_->LoadPPDFromInet(Name, QString(), false))
        return;
    const bool fetched = Name.contains(u'@') && !qorRootPPD.isEmpty();
    const QString name = GetResource(Name);
    QString file = name;
    std::optional<QTemporaryDir> scratch;
    if (IsArchive(name)) {
        file = Unpack(name, scratch.emplace());
        if (file.isEmpty())
            return;
    }
    Preview->Printer->FlushBitmapCash();
    Preview->PrinterChange();
    doc_->cmdLoad(file);
    styleLibrary_->LoadFromDoc(doc_->DefaultDoc());
    fileName_ = name;
    fetched_ = fetched;
    MultiChange();
    UpdateDoc();
    if (!Navigating)
        AddHistory(name);
    AnalyzeHistory();
    Modified = false;
}

void TDesignForm::cmdSilentLoad(const QString& Name) {
    if (!AutoSave())
        return;
    if (!QFileInfo(designer::Resolved(Name)).isFile())
        return;
    Preview->Printer->FlushBitmapCash();
    Preview->PrinterChange();
    doc_->cmdLoad(Name);
    styleLibrary_->LoadFromDoc(doc_->DefaultDoc());
    fileName_ = Name;
    fetched_ = false;
    if (!Navigating)
        AddHistory(Name);
    AnalyzeHistory();
    Modified = false;
}

bool TDesignForm::WriteDocument(const QString& Name) {
    styleLibrary_->SaveToDoc(doc_->DefaultDoc());
    const QString real = designer::Resolved(Name);
    if (!IsArchive(Name)) {
        doc_->cmdSave(real);
        SelectDoc(doc_->cmdHDPS());
        return true;
    }
    // The document is packed from a private folder: a document of the user's own beside the archive, of
    // the same name, is never written over.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        ShowError(QStringLiteral("Ошибка упаковки архива \"%1\": %2").arg(Name, win::ownErrorWords(scratch.errorString())));
        return false;
    }
    const QString document =
        scratch.filePath(designer::ChangeFileExt(QFileInfo(real).fileName(), QStringLiteral(".ppd")));
    doc_->cmdSave(document);
    SelectDoc(doc_->cmdHDPS());
    // The class library's input box: Cancel gives the empty default, an archive without a password.
    const QString password = AskPassword().value_or(QString());
    try {
        qorZip(document, real, password);
    } catch (const rtl::Exception& e) {
        // The document is kept beside the archive that could not be made, unless that would replace a
        // file there; it stays open and changed in the window either way.
        const QString beside = designer::ChangeFileExt(real, QStringLiteral(".ppd"));
        if (!QFileInfo::exists(beside))
            QFile::rename(document, beside);
        ShowError(e.message());
        return false;
    }
    return true;
}

void TDesignForm::cmdSave(const QString& Name) {
    if (WriteDocument(Name))
        Saved(Name);
}

void TDesignForm::Saved(const QString& Name) {
    fileName_ = Name;
    ShowCaption();
    if (History.isEmpty() || History.last() != Name) {
        History << Name;
        HistoryIndex = int(History.size()) - 1;
        AnalyzeHistory();
    }
    Modified = false;
}

// Written under a scratch folder beside the file first: a save that fails leaves the old file in place
// and no ".BAK" in its stead.
void TDesignForm::SaveWithBackup(const QString& Name) {
    const QString real = designer::Resolved(Name);
    if (!QFileInfo::exists(real))
        return cmdSave(Name);
    const QFileInfo target(real);
    QTemporaryDir scratch(target.absolutePath() + QStringLiteral("/.~save-XXXXXX"));
    if (!scratch.isValid()) {
        ShowError(QStringLiteral("Документ \"%1\" не сохранен: %2").arg(Name, win::ownErrorWords(scratch.errorString())));
        return;
    }
    const QString fresh = scratch.filePath(target.fileName());
    if (!WriteDocument(fresh))
        return;
    const QString backup = designer::ChangeFileExt(real, QStringLiteral(".BAK"));
    QFile::remove(backup);
    if (!QFile::rename(real, backup)) {
        ShowError(
            QStringLiteral("Документ \"%1\" не сохранен: не удалось создать копию \"%2\"").arg(Name, backup));
        return;
    }
    if (!QFile::rename(fresh, real)) {
        QFile::rename(backup, real);
        ShowError(QStringLiteral("Документ \"%1\" не сохранен").arg(Name));
        return;
    }
    Saved(Name);
}

void TDesignForm::cmdClear() {
    if (!AutoSave())
        return;
    Preview->Printer->FlushBitmapCash();
    doc_->cmdClear();
    fileName_.clear();
    fetched_ = false;
    MultiChange();
    UpdateDoc();
    Modified = false;
}

void TDesignForm::cmdUpdate() {
    MultiChange();
    UpdateDoc();
}

void TDesignForm::cmdRefresh() {
    Preview->Printer->Preview();
}

void TDesignForm::NewDoc() {
    cmdClear();
}

int TDesignForm::DocumentFilter() const {
    const QString extension = QFileInfo(designer::ExtractFileName(fileName_)).suffix().toLower();
    return extension == QLatin1String("ppd") ? 1 : extension == QLatin1String("zip") ? 2 : 3;
}

QString TDesignForm::OpenDocumentDialog() {
    int filter = DocumentFilter();
    return designer::OpenFileName(this, kDocumentFilter, QString(), &filter, fileName_);
}

QString TDesignForm::SaveDocumentDialog() {
    int filter = DocumentFilter();
    QString name =
        designer::SaveFileName(this, kDocumentFilter, QStringLiteral("ppd"), QString(), &filter, fileName_);
    if (name.isEmpty())
        return name;
    if (filter == 1)
        name = designer::ChangeFileExt(name, QStringLiteral(".ppd"));
    else if (filter == 2)
        name = designer::ChangeFileExt(name, QStringLiteral(".zip"));
    return name;
}

void TDesignForm::OpenDoc() {
    if (!AutoSave())
        return;
    Modified = false;
    if (const QString name = OpenDocumentDialog(); !name.isEmpty())
        cmdLoad(name);
}

void TDesignForm::SaveDoc() {
    if (const QString name = SaveDocumentDialog(); !name.isEmpty())
        cmdSave(name);
}

void TDesignForm::AddHistory(const QString& Name) {
    while (History.size() > HistoryIndex + 1)
        History.removeLast();
    History << Name;
    ++HistoryIndex;
}

void TDesignForm::GoToHistory(int Index) {
    if (Index < 0 || Index >= History.size())
        return;
    HistoryIndex = Index;
    Navigating = true;
    try {
        cmdLoad(History[Index]);
    } catch (...) {
        Navigating = false;
        AnalyzeHistory();
        throw;
    }
    Navigating = false;
    AnalyzeHistory();
}

void TDesignForm::PrevDoc() {
    GoToHistory(HistoryIndex - 1);
}

void TDesignForm::NextDoc() {
    GoToHistory(HistoryIndex + 1);
}

void TDesignForm::AnalyzeHistory() {
    btnPrev->setEnabled(HistoryIndex > 0);
    btnNext->setEnabled(HistoryIndex + 1 < History.size());
}
