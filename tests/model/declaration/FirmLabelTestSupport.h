// Shared ground of the organisation block's tests: field-name lists by position, the names of box 2 of
// the worked example and of a principal's box 50, a document with its movement and its own
// organisation, and the tags the organisation books are sought on.
#pragma once

#include "model/declaration/FirmLabel.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

#include <QStringList>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace firmtest {

using namespace Qt::Literals::StringLiterals;

// The 22 names of a block, empty but where given.
inline QStringList names(std::initializer_list<std::pair<int, QString>> given) {
    QStringList p(TFirmLabel::FieldNameCount);
    for (const auto& [i, name] : given)
        p[i] = name;
    return p;
}

// The names of box 2 of the worked example, with the country.
inline QStringList box2() {
    return names({{0, u"FV2A"_s}, {2, u"FV2C"_s}, {5, u"FV2CN"_s}, {11, u"FV2L"_s}, {14, u"FV2CC"_s},
                  {17, u"FV2HD"_s}, {19, u"FV2UK"_s}, {20, u"FV2KPP"_s}, {21, u"G02"_s}});
}

// The eleven names of a principal's box 50: INN, name, no address, the rouble and currency accounts,
// delivery date, licence, fees, registration base, KPP and the base of its own fields.
inline QStringList box50() {
    return {u"FV50L"_s, u"FV50C"_s, QString(),  u"FV50R"_s,   u"FV50V"_s, u"FV50DD"_s,
            u"FV50LIC"_s, u"FV50S"_s, u"FV50UK"_s, u"FV50KPP"_s, u"G50"_s};
}

// A document of the tests with its movement and its own organisation.
class FirmDoc : public TArcDocument {
  public:
    FirmDoc(bool import, bool exportDoc)
        : TArcDocument(0, u"FirmDoc"_s), import_(import), export_(exportDoc) {
        own = new TFirmLabel(u"tzGR14"_s, this, names({{11, u"FV14L"_s}}), 4);
        own->Inn->SetText(u"7701234567"_s);
        SetState(dsIdle);
    }
    bool IsImport() override { return import_; }
    bool IsExport() override { return export_; }
    bool IsTransit() override { return false; }
    TGraphParent* OwnFirm() override { return own; }
    TFirmLabel* own;

  private:
    bool import_, export_;
};

using Tags = std::vector<std::pair<std::string, std::string>>;
// The domestic book by INN and by identity document; the foreign one by owner and by country and name.
inline const Tags kDomesticTags = {{"INN", "INN"}, {"UDLIC", "P_DOCCODE+P_SERIA+P_NDOCUM+DTOS(P_DFROM)"}};
inline const Tags kForeignTags = {{"INN", "INN_SUBJ"}, {"CNTRY_NAME", "COD_CNTRY+NAME"}};

}  // namespace firmtest
