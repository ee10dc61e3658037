// The declaration variants: the stored fill-rules code of kinds 35 and 154, and the conditional release
// application, always an import, whose box 44 lines 4 and 5 of goods item 1 exclude each other.
#include "model/boxes/Rejim.h"
#include "model/declaration/DeclarationVariants.h"

#include "GoodsTestSupport.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/documents/DocumentFactory.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Checks how the declaration variants differ from the main declaration they build on: the
// fill-rules code they report, the movement they claim and the box 44 fields they close. The first
// two tests create the models directly, while the last gets them from the document factory by kind
// number. The factory's makers are shared state, so they must be registered before a model is
// asked for and taken out again afterwards.
class DeclarationVariantsTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
};

TEST_F(DeclarationVariantsTest, TemporaryAndStatisticalKindsKeepTheirStoredCode) {
    TTempMainInternal temporary;
    TSTFMainInternal statistical;
    EXPECT_EQ(temporary.Kind(), 35);
    EXPECT_EQ(statistical.Kind(), 154);
    for (TDclMainInternal* doc :
         {static_cast<TDclMainInternal*>(&temporary), static_cast<TDclMainInternal*>(&statistical)}) {
        // A blank stored code counts as 1, while a stored 13 comes back unchanged. The call goes
        // through the base class pointer, as it would from code that does not know the variant.
        doc->TypeValue()->SetText(QString());
        EXPECT_EQ(doc->DetermineFillRules(0, true), 1);
        doc->TypeValue()->SetText(u"13"_s);
        EXPECT_EQ(doc->DetermineFillRules(0, true), 13);
    }
}

TEST_F(DeclarationVariantsTest, ApplicationIsAnImportWithLines4And5Exclusive) {
    TZUVInternal application;
    EXPECT_EQ(application.Kind(), 182);
    EXPECT_TRUE(application.IsImport());
    EXPECT_FALSE(application.IsExport());
    // Box 1 now says export, yet the fill-rules code must still be 1.
    application.tzGR01->RType()->SetText(u"ЭК"_s);
    EXPECT_EQ(application.DetermineFillRules(0, true), 1);

    TInfoDoc* docs = static_cast<TAdditionList*>(application.Item(1))->Docs44();
    const auto states = [&] {
        return QList<int>{docs->Line4->Number->GetState(), docs->Line4->DateFrom->GetState(),
                          docs->Line5->Number->GetState(), docs->Line5->DateFrom->GetState()};
    };
    // The steps build on each other, so each filled field is emptied before the other line is
    // tried. One filled field, be it the number or the date, is enough to close both fields of the
    // other line.
    const struct {
        TValue* value;
        QString text;
        QList<int> expected;
    } steps[] = {
        {docs->Line4->Number,
         u"10130000/010224/0000001"_s,
         {fsEditable, fsEditable, fsNotApplicable, fsNotApplicable}},
        {docs->Line4->Number, QString(), {fsEditable, fsEditable, fsEditable, fsEditable}},
        {docs->Line5->DateFrom, u"01.02.2024"_s, {fsNotApplicable, fsNotApplicable, fsEditable, fsEditable}},
        {docs->Line5->DateFrom, QString(), {fsEditable, fsEditable, fsEditable, fsEditable}},
    };
    for (const auto& s : steps) {
        s.value->SetText(s.text);
        EXPECT_EQ(states(), s.expected) << s.text.toStdString();
    }
}

TEST_F(DeclarationVariantsTest, TheFactoryMakesEachKindsModel) {
    RegisterDeclarationVariantModels();
    // The factory hands over ownership, so the models are held in unique pointers.
    const std::unique_ptr<TArcDocument> kts(CreateDocumentModel(14));
    const std::unique_ptr<TArcDocument> temporary(CreateDocumentModel(35));
    const std::unique_ptr<TArcDocument> statistical(CreateDocumentModel(154));
    const std::unique_ptr<TArcDocument> application(CreateDocumentModel(182));
    // The cast checks the concrete class; a model of a wrong class, or none at all, gives null.
    EXPECT_NE(dynamic_cast<TKtsMainInternal*>(kts.get()), nullptr);
    EXPECT_NE(dynamic_cast<TTempMainInternal*>(temporary.get()), nullptr);
    EXPECT_NE(dynamic_cast<TSTFMainInternal*>(statistical.get()), nullptr);
    EXPECT_NE(dynamic_cast<TZUVInternal*>(application.get()), nullptr);
    // Empty makers undo the registration, so tests run later in the same process do not find these
    // kinds.
    for (const int kind : {14, 35, 154, 182})
        SetDocumentKindMaker(kind, {});
}

}  // namespace
