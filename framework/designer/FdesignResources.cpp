// The designer window's document tools: the difference file (update script) from an earlier version of
// the document, the resource-link tools, the internet update of the open document and opening by an
// "@" path typed in.
#include "framework/designer/Fdesign.h"

#include "framework/designer/DesignerControls.h"
#include "framework/designer/Fehttp.h"

#include "framework/multidoc/PPUMulDoc.h"
#include "framework/values/Uresour.h"

#include "platform/rtl/Questions.h"

namespace {

const QString kResourceFilter = QStringLiteral("*.res|*.res");

}  // namespace

void TDesignForm::UpdateFile() {
    const QString earlier = designer::OpenFileName(this, QStringLiteral("Документы|*.ppd"),
                                                   QStringLiteral("Сравниваемый (предыдущий) документ"));
    if (earlier.isEmpty())
        return;
    const QString script = designer::SaveFileName(this, QStringLiteral("Файлы различий|*.upd"),
                                                  QStringLiteral("upd"), QStringLiteral("Файл различий"));
    if (script.isEmpty())
        return;
    doc_->cmdMakeUpdate(earlier, script);
}

void TDesignForm::RequestResources() {
    if (const QString file = designer::SaveFileName(this, kResourceFilter, QStringLiteral("res"));
        !file.isEmpty())
        doc_->cmdRequestResources(file);
}

void TDesignForm::MakeResources() {
    doc_->cmdMakeResources();
    Modified = true;
}

void TDesignForm::LoadResources() {
    const QString file = designer::OpenFileName(this, kResourceFilter);
    if (file.isEmpty())
        return;
    doc_->cmdAcceptResources(file);
    Preview->Printer->FlushBitmapCash();
    UpdateDoc();
    Modified = true;
}

void TDesignForm::SaveResources() {
    if (const QString file = designer::SaveFileName(this, kResourceFilter, QStringLiteral("res"));
        !file.isEmpty())
        doc_->cmdScanResources(file);
}

// The save question comes before the fetch: saving afterwards would write the open document over the
// version just fetched.
void TDesignForm::InternetUpdate() {
    if (fileName_.isEmpty() || !AutoSave())
        return;
    Modified = false;
    const QString name = MakeResource(designer::ChangeFileExt(fileName_, QStringLiteral(".ppd")));
    if (httpForm_->LoadPPDFromInet(name, QString(), true))
        cmdLoad(fileName_);
}

void TDesignForm::LoadByPath() {
    rtl::InputRequest request{QStringLiteral("Загрузить документ"), QStringLiteral("@-Путь :"),
                              QStringLiteral("@doors.ppd"), QString()};
    // Cancel opens nothing.
    if (const std::optional<QString> name = rtl::questioner().input(request); name && !name->isEmpty())
        cmdLoad(*name);
}
