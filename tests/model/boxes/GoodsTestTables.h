// The reference tables of the goods tests in a private DBF folder: the commodity classifier (made here,
// its group keys begin with blanks), the description rules and the certification ranges (from fixtures),
// each with the tags the program's reference-table list gives them.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "model/boxes/ClassifierAnswer.h"
#include "model/boxes/GoodsBuilder.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QDir>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>

// The goods-description builder answering as the user would: it sees the lines and the panels, composes
// memMaket and answers the modal result.
struct BuilderScreen {
    QStringList lines;
    std::vector<TFieldPanel> panels;
    QStringList memMaket;
    const QStringList& Lines() const { return lines; }
    const std::vector<TFieldPanel>& Panels() const { return panels; }
};

class ScriptedGoodsBuilder : public TGoodsDescriptionBuilder {
  public:
    std::function<int(BuilderScreen&)> answer;
    bool ComposeDescription(const QStringList& lines, const std::vector<TFieldPanel>& panels,
                            QStringList& composed) override {
        BuilderScreen screen{lines, panels, {}};
        if (!answer || answer(screen) != rtl::mrOk)
            return false;
        composed = screen.memMaket;
        return true;
    }
};

// Installs the answer (an empty one removes the builder).
inline void SetBuilderAnswer(std::function<int(BuilderScreen&)> answer) {
    static ScriptedGoodsBuilder builder;
    builder.answer = std::move(answer);
    SetGoodsDescriptionBuilder(builder.answer ? &builder : nullptr);
}

namespace goodstest {

using namespace Qt::Literals::StringLiterals;

inline void addTags(const std::string& path, const std::vector<std::pair<const char*, const char*>>& tags) {
    const int before = sx_WorkArea({});
    sx_Use(path, "", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const auto& [tag, key] : tags)
        sx_IndexTag("", tag, key, 0, false, "");
    sx_Close();
    sx_Select(before);
}

class GoodsTables : public ::testing::Test {
  protected:
    void SetUp() override {
        savedDbf_ = DbfDir;
        DbfDir = StoredFolder(dir.folder());
        const std::string classifier = dir.file("NEW.DBF");
        treetest::makeTable(classifier,
                            {{"KOD", 'C', 13}, {"NAME", 'C', 40}, {"INDEX1", 'C', 15}, {"ED", 'C', 3}},
                            {
                                {u"870321109"_s, u"прочие"_s, u"870321109000001"_s, u"796"_s},
                                {u"870321109"_s, u"новые"_s, u"870321109000001"_s, u"796"_s},
                                {u"8703211"_s, u"с объемом не более 1000 см3"_s, u"  8703211090000"_s},
                                {u"87032"_s, u"Автомобили легковые"_s, u"  87032110900"_s},
                                {u"870390100001"_s, u"первый"_s, u"870390100001"_s, u"796"_s},
                                {u"870390100002"_s, u"второй"_s, u"870390100002"_s, u"796"_s},
                                {u"8703211091234"_s, u"с доп. кодом"_s, u"870321109123400"_s},
                                {u"8703211091"_s, u"группа доп"_s, u"  8703211091234"_s},
                            });
        addTags(classifier, {{"KOD", "KOD"}, {"INDEX1", "INDEX1"}});
        for (const char* name : {"OPS31", "CERTIF"}) {
            const std::string path = dir.file(std::string(name) + ".DBF");
            treetest::makeFixtureTable((std::string(name) + ".txt").c_str(), path, "boxes/k44");
            addTags(path, {{"DO", "DO+DO_ADD"}});
        }
        CreateNsiBases(&owner_);
    }
    void TearDown() override {
        SetBuilderAnswer({});
        SetClassifierAnswerSource(nullptr);
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DbfDir = savedDbf_;
        sx_SetSoftSeek(false);
    }

    treetest::TempDir dir;
    QObject owner_;
    QString savedDbf_;
};

}  // namespace goodstest
