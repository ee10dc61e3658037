// The deal passports' archive of the tests: ARCH_PAS with a text field for every field the model stores
// (and the older permission fields), ordered by archive number and with the number tags APASNO and NPASNO
// over P0, and ARCH_PAO with the back side's record layout, in a folder of the test's own.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "model/documents/ArchivModule.h"
#include "model/passport/PassportInternal.h"
#include "model/tree/GraphMain.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"
#include "support/PointedFolders.h"
#include "model/transit/RegisterArchiveSupport.h"
#include "support/TreeTestSupport.h"

#include <algorithm>
#include <vector>

namespace passporttest {

// Every stored field of the passport's table 1, as the model names them.
inline std::vector<xbase::FieldSpec> ModelFields() {
    TPassportInternal passport;
    std::vector<xbase::FieldSpec> fields;
    registertest::storedFields(&passport, 1, fields);
    return fields;
}

inline bool HasModelField(const char* name) {
    const std::vector<xbase::FieldSpec> fields = ModelFields();
    return std::any_of(fields.begin(), fields.end(), [name](const xbase::FieldSpec& f) { return f.name == name; });
}

class Archive {
  public:
    Archive() : folders_(dir.folder() + u'/') {
        std::vector<xbase::FieldSpec> fields{{"FNOM_P", 'C', 6, 0}, {"FDOCID", 'C', 3, 0},
                                             {"P_NL", 'C', 60, 0}, {"P_DL", 'C', 60, 0}};
        {
            TPassportInternal passport;
            registertest::storedFields(&passport, 1, fields);
        }
        xbase::Table::create(dir.file(ArchiveSlotName(84).toStdString().c_str()), fields, xbase::TableKind::Fox);
        xbase::Table::create(dir.file(ArchiveSlotName(86).toStdString().c_str()),
                             {{"FNOM_P", 'C', 6, 0},
                              {"FKOD_ARC", 'C', 6, 0},
                              {"N_TOV", 'N', 3, 0},
                              {"PR_GR", 'C', 2, 0},
                              {"D_GR", 'C', 1, 0},
                              {"FIELD_NAME", 'C', 10, 0},
                              {"SKIP_PRT", 'L', 1, 0},
                              {"FIELD_LAST", 'L', 1, 0},
                              {"FIELD_DATA", 'M', 10, 0}},
                             xbase::TableKind::Fox);
        registertest::makeSaveBooks(dir);
        testsupport::addModuleTags(dir.path(), 84);
        module.SetArchive(WorkDir, 84, anArchive);
        if (!module.OpenAll())
            throw std::runtime_error("the passports' archive does not open");
        sx_Select(Area(1));
        for (const char* tag : {"APASNO", "NPASNO"})
            sx_IndexTag({}, tag, "P0", 0, false, {});
        sx_IndexTag({}, "NOM_P", "FNOM_P", 0, false, {});
        sx_SetOrder(sx_TagArea("NOM_P"));
        sx_Select(Area(3));
        sx_IndexTag({}, "NOM_P", "FNOM_P", 0, false, {});
        sx_IndexTag({}, "OBTYPE", "FNOM_P+STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
    }
    ~Archive() {
        module.CloseAll();
        xbase::workAreas().closeAll();
    }

    int16_t Area(int table) const { return module.GetWorkAreas()[size_t(table - 1)]; }
    TWorkAreaSet Areas() const { return module.GetWorkAreas(); }
    // The records of a table, deleted ones left out.
    int Count(int table) const {
        TLTable* t = module.Table(table);
        int count = 0;
        for (t->GoTop(); !t->Eof(); t->Skip(1))
            ++count;
        return count;
    }
    // A field of the record with the archive number.
    QString Field(int number, const QString& field) const {
        TLTable* t = module.Table(1);
        for (t->GoTop(); !t->Eof(); t->Skip(1))
            if (t->GetTrimText(QStringLiteral("FNOM_P")).toInt() == number)
                return t->GetTrimText(field);
        return QStringLiteral("(none)");
    }

    treetest::TempDir dir;
    mutable TArchivModule module;

  private:
    testsupport::PointedFolders folders_;
};

}  // namespace passporttest
