// The report tests' folders: those of the check-error tables, the external-document list of 35 copy
// tables, and a document of the kind that allows correction which keeps the numbers it is handed.
#pragma once

#include "CheckErrorsFixture.h"

#include "core/data/ExternList.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/DocumentRoot.h"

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
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 35; ++i)
        rows.push_back({std::to_string(i), i == 0   ? "DECL.DBF"
                                           : i == 1 ? "GOODS.DBF"
                                                    : "T" + std::to_string(i) + ".DBF"});
    testsupport::makeDbfTable(dbfFolder + "/EXTDOCS.DBF",
                              {{"ID", 'N', 3},
                               {"FILE_848", 'C', 12},
                               {"VIEW_848", 'C', 12},
                               {"FIELD_848", 'C', 20},
                               {"DOCNAME", 'C', 60},
                               {"SHORTNAME", 'C', 20},
                               {"REMOTE", 'L', 1},
                               {"LEV_848", 'N', 3},
                               {"INTRNTYPE", 'N', 3},
                               {"EXTRNTYPE", 'N', 3}},
                              rows);
    const int area = sx_WorkArea({});
    sx_Use(dbfFolder + "/EXTDOCS.DBF", "EXTDOCS", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "ID", "ID", 0, false, {});
    sx_Close();
    sx_Select(area);
    ExternList = std::make_unique<TExternList>();
}

// Mode 2 rows: code, level, message id, the number's date and serial, the correct value.
inline std::string errorRow(const std::string& code, const std::string& level, const std::string& msgId,
                            const std::string& g073, const std::string& verno = "") {
    return "('" + code + "', '" + level + "', 'Графа " + code + "', '" + verno + "', '', '" + msgId +
           "', '33', 'G33', 1, 0, '', 'ИМ', '40', '10130010', dbf.Date(2003, 8, 14), '" + g073 + "')";
}

}  // namespace checkerrors_test
