// The report tests' folders: those of the check-error tables, the external-document list of 35 copy
// tables, and a document of the kind that allows correction which keeps the numbers it is handed.
#pragma once

#include "CheckErrorsFixture.h"

#include "core/data/ExternList.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/DocumentRoot.h"
#include "support/ExternalDocumentsTable.h"

#include <QApplication>
#include <QPointer>

namespace checkerrors_test {

class TNumberKeeper : public TArcDocument {
  public:
    TNumberKeeper() : TArcDocument(0, QStringLiteral("TNumberKeeper")) {}
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    void TakeRegNumber(const QString& number) override { Numbers << number; }
    // The archive correction: each call kept as "goods|field|box|page|value"; refused when asked.
    TGraphParent* ApplyCorrection(int item, const QString& field, const QString& box, int row,
                                  const QString& text) override {
        Corrections << QStringLiteral("%1|%2|%3|%4|%5").arg(item).arg(field, box).arg(row).arg(text);
        if (Refuse)
            throw TCorrectDocumErr(QString());
        return this;
    }
    QStringList Numbers;
    QStringList Corrections;
    bool Refuse = false;
};

// The report window on screen, or none.
inline TfrmRCReport* shownReport() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<TfrmRCReport*>(w); report && report->isVisible())
            return report;
    return nullptr;
}

// Lets the windows closed so far go.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

inline int reportWindows() {
    settle();
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<TfrmRCReport*>(w) != nullptr;
    return count;
}

// EXTDOCS.DBF of the DBF folder with 35 copy tables, DECL.DBF and GOODS.DBF first, and the list read.
inline void makeExternList(const std::string& dbfFolder) {
    const std::string path = dbfFolder + "/EXTDOCS.DBF";
    testsupport::makeEmptyExternalDocuments(path);
    const int area = sx_WorkArea({});
    sx_Use(path, "EXTDOCS", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (int i = 0; i < 35; ++i) {
        const std::string file = i == 0   ? "DECL.DBF"
                                 : i == 1 ? "GOODS.DBF"
                                          : "T" + std::to_string(i) + ".DBF";
        sx_AppendBlank();
        sx_Replace("ID", xbase::kReplaceInteger, int32_t(i));
        sx_Replace("FILE_848", xbase::kReplaceText, std::string_view(file));
    }
    sx_Commit();
    sx_Close();
    sx_Select(area);
    ExternList = std::make_unique<TExternList>();
}

// Closes the report windows a test left and forgets the list, as the main window does when it goes.
inline void closeReports() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmRCReport*>(w))
            w->close();
    settle();
    ExternList.reset();
}

// Mode 2 rows: code, level, message id, the number's date and serial, the correct value.
inline std::string errorRow(const std::string& code, const std::string& level, const std::string& msgId,
                            const std::string& g073, const std::string& verno = "") {
    return "('" + code + "', '" + level + "', 'Графа " + code + "', '" + verno + "', '', '" + msgId +
           "', '33', 'G33', 1, 0, '', 'ИМ', '40', '10130010', dbf.Date(2003, 8, 14), '" + g073 + "')";
}

}  // namespace checkerrors_test
