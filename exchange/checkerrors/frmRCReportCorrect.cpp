// The check-error report's corrections: the copy field an error points to, the dialog, and the writing of
// the correct value into the copy and the archived document.
#include "exchange/checkerrors/frmRCReport.h"

#include "core/data/RecordFields.h"
#include "core/data/Souz.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "exchange/checkerrors/RCReportGrid.h"
#include "exchange/checkerrors/frmEditDCL.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Field.h"
#include "platform/xbase/Sx.h"
#include "ui/declaration/FormDclView.h"

using namespace Qt::Literals::StringLiterals;

// Cuts the field's bytes straight out of the record buffer, padding included, and turns each byte
// into one character through Latin-1, without a code page conversion. A closed table or a missing
// field gives an empty string.
QString TfrmRCReport::rawErrorText(const QString& field) const {
    TSouz* table = ErrorTable();
    if (!table->active() || !table->findField(field))
        return {};
    const QByteArray record = table->recordBuffer();
    // The sx_ calls take a field name but no table, so they answer for the selected work area;
    // this scope has to stand before them.
    const TSelectedArea scope(table->workArea());
    const int offset = sx_FieldOffset(field.toStdString());
    const int width = sx_FieldWidth(field.toStdString());
    return QString::fromLatin1(record.mid(offset, width));
}

TErrorPlace TfrmRCReport::currentPlace() const {
    const TErrorFields& fields = ErrorFields(mode_);
    TErrorPlace p;
    p.Alias = errorText(u"ALIAS"_s);
    p.Grafa = errorText(u"GRAFA"_s);
    p.Field = errorText(fields.Field);
    p.Goods = errorInt(fields.Tovar);
    p.Noborot = errorInt(u"NOBOROT"_s);
    p.G071 = errorText(u"G071"_s);
    p.G072 = rawErrorText(u"G072"_s);
    p.G073 = errorText(u"G073"_s);
    return p;
}

vcl::Field* TfrmRCReport::FindCopyField() {
    if (!ErrorTable()->active())
        return nullptr;
    return ::FindCopyField(*copyTables_, currentPlace());
}

bool TfrmRCReport::Apply(const QString& value, vcl::Field* copyField) {
    TSouz* table = ErrorTable();
    const TErrorFields& fields = ErrorFields(mode_);
    bool written = false;
    if (CorrectInCopy && copyField)
        written = WriteCopyValue(*copyField, value);
    // A failed archive write leaves the flag as the copy write set it, so one success out of two
    // is enough.
    if (CorrectInArchive && document_ && document_->CanCorrect() &&
        document_->CorrectField(errorInt(fields.Tovar), errorText(fields.Field).trimmed(),
                                errorText(u"GRAFA"_s).trimmed(), errorInt(u"NOBOROT"_s), value))
        written = true;
    if (!written)
        return false;
    // With no mark field, or when the record cannot be put into edit mode, the correction already
    // written still counts and the result stays true.
    if (vcl::Field* mark = table->findField(fields.Marked); mark && table->EditWithRetry() == 1) {
        if (mark->isNumeric())
            mark->setAsInteger(1);
        else if (mark->dataType() == 'L')
            mark->setAsBoolean(true);
        else
            mark->setAsString(u"T"_s);
        table->post();
    }
    grdErrors->update();
    return true;
}

void TfrmRCReport::CorrectCurrentError() {
    // The destructor runs on each way out, early returns included, so the cursor pushed below is
    // popped once and the grid gets the focus back.
    struct Focus {
        TRCReportGrid* grid;
        ~Focus() {
            QApplication::restoreOverrideCursor();
            grid->setFocus();
        }
    } focus{grdErrors};
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (!ErrorTable()->active())
        return;
    QString value = errorText(ErrorFields(mode_).Verno).trimmed();
    vcl::Field* field = FindCopyField();
    // Direct mode goes on without a copy field: Apply passes over a null one and can still write
    // to the archived document.
    if (!field && !DirectCorrection) {
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Извините, но корректировка этого поля не реализована..."_s, rtl::mbOK, rtl::mrOk);
        return;
    }
    const QString fromDeclaration = field ? field->asString() : u"Недоступно"_s;
    if (!DirectCorrection) {
        // The dialog gets local flags, copied back only after it is accepted and when both places
        // can be written; otherwise the window's flags keep their values.
        const bool choices = document_ && document_->CanCorrect() && field;
        TfrmEditDCL dialog(this);
        bool inCopy = CorrectInCopy;
        bool inArchive = CorrectInArchive;
        if (!dialog.Execute(fromDeclaration, value, inCopy, inArchive, choices))
            return;
        if (choices) {
            CorrectInCopy = inCopy;
            CorrectInArchive = inArchive;
        }
    }
    // Stands after the dialog so that it covers direct correction too; a value beginning with * or
    // < is dropped without a message.
    if (value.startsWith(u'*') || value.startsWith(u'<'))
        return;
    Apply(CorrectionText(value), field);
}
