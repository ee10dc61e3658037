/*
 * These tests check how the archive counter in LOCKS.DBF is brought in line with the archive
 * tables: a blank counter takes the highest number found in them. The fixture builds small archive
 * tables, and the tests then vary the counter file: blank, already set, without records, or
 * missing. For a missing file a scripted user answers the question, and a callback set with
 * SetArchiveTablesCheck creates the tables. That callback is global and has to be cleared at the
 * end.
 */
#include "core/startup/ArchiveCounter.h"

#include "UserTablesUpdateTest.h"
#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/settings/Settings.h"
#include "core/startup/UpdateProgress.h"
#include "core/ui/frmGetP.h"
#include "platform/rtl/Exceptions.h"
#include "platform/widgets/DirectoryList.h"
#include "support/FormScript.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace usertables;

namespace {

// The number is a text field, so a blank counter is an empty string and differs from a zero.
const std::vector<Field> kCounterFields = {{"NAME", 'C', 10}, {"NUMBER", 'C', 10}};
const QString kCannotOpen =
    QStringLiteral("Невозможно монопольно открыть файл LOCKS.DBF для\rпроверки архивных номеров.");

class ArchiveCounter : public FoldersTest {
  protected:
    // The main archive table of every kind that has a key, in the sub-folder, with the keys given for
    // some of them, ordered by the tag KODARC.
    void makeArchive(const std::string& sub, const std::map<std::string, Rows>& rows) {
        // Several kinds can share one table, so the key fields are gathered by table first,
        // without repeats. Each table is then made once with all its key fields.
        std::map<std::string, std::vector<std::string>> keys;
        for (int kind = 0; kind <= MaxDocKind; kind += 7) {
            const QString key = DocKeyFieldName(static_cast<uint8_t>(kind));
            const QString table = ArchiveSlotName(kind);
            if (!key.isEmpty() && !table.isEmpty() && kind != 140 && kind != 161 && kind != 168) {
                auto& fields = keys[table.toStdString()];
                if (std::find(fields.begin(), fields.end(), key.toStdString()) == fields.end())
                    fields.push_back(key.toStdString());
            }
        }
        for (const auto& [table, fields] : keys) {
            std::vector<Field> spec;
            for (const std::string& f : fields)
                spec.push_back({f, 'C', 6});
            // Tables without given rows are still made, just empty, because an archive table that
            // cannot be opened makes the check fail.
            const auto found = rows.find(table);
            // The tag is built on the first key field gathered for the table, so the order of the
            // kinds decides which field that is.
            makeTable(path(sub + "/" + table), spec, found == rows.end() ? Rows{} : found->second,
                      {{"KODARC", fields.front()}});
        }
    }
    QStringList counter(const std::string& sub = "ARCH") {
        return tableRows(path(sub + "/LOCKS.DBF"), {"NAME", "NUMBER"});
    }

    // The highest number is 57. It stands in the first record of its table and another table holds
    // 31, so neither the last record nor the last table gives the answer.
    const std::map<std::string, Rows> numbers = {{"ARCHIV.DBF", {{"000057"}, {"000012"}}},
                                                 {"ARCH_DKD.DBF", {{"000031"}}}};
};

TEST_F(ArchiveCounter, BlankCounterBecomesTheHighestArchiveNumber) {
    struct Case {
        const char* name;
        Rows counter;
        QStringList after;
    };
    // The blank counter becomes the highest of 57, 12 and 31. A counter of 12 stays, although the
    // archive already holds 57. A table without records first receives the blank SUPPLIED record
    // from the samples, which is then filled with 57.
    const Case cases[] = {
        {"blank counter", {{"ARCH", ""}}, {"ARCH/57"}},
        {"counter already set", {{"ARCH", "12"}}, {"ARCH/12"}},
        {"empty table takes the supplied records", {}, {"SUPPLIED/57"}},
    };
    makeArchive("ARCH", numbers);
    makeTable(path("PROG/SAMPLES/LOCKS.DBF"), kCounterFields, {{"SUPPLIED", ""}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(path("ARCH/LOCKS.DBF"), kCounterFields, c.counter);
        CheckArchiveCounter(nullptr, QStringLiteral("LOCKS.LCK"), QStringLiteral("LOCKS"));
        EXPECT_EQ(counter(), c.after);
    }
    EXPECT_EQ(MaxArchiveNumber(nullptr), 57);
}

TEST_F(ArchiveCounter, MissingCounterOffersToCreateTheArchive) {
    makeTable(path("PROG/SAMPLES/LOCKS.DBF"), kCounterFields, {{"SUPPLIED", ""}});
    TUpdateProgress window;
    // Shown beforehand so that the test can see it hidden during the table check and shown again
    // afterwards.
    window.SetVisible(true);
    bool hiddenWhileChecking = false;
    // Plays the part of the real table check: it notes whether the progress window is hidden, then
    // makes the archive in the folder that ArchiveFolderPath names at that moment. Its counter is
    // blank, so the 57 seen later comes from CheckArchiveCounter.
    SetArchiveTablesCheck([&] {
        hiddenWhileChecking = !window.Visible();
        const std::string sub = RealPath(ArchiveFolderPath).endsWith("NEWARCH/") ? "NEWARCH" : "ARCH";
        makeArchive(sub, numbers);
        makeTable(path(sub + "/LOCKS.DBF"), kCounterFields, {{"ARCH", ""}});
    });
    {
        form_script::FormScript script;
        script.press(QStringLiteral("Нет"));
        try {
            CheckArchiveCounter(&window, QStringLiteral("LOCKS.LCK"), QStringLiteral("LOCKS"));
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), kCannotOpen);
        }
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text,
                  "Создать файлы архива?\nФайл \"LOCKS.DBF\" в каталоге " + ArchiveFolderPath +
                      " не найден.\n"
                      "При выборе \"Да\" в указанном каталоге будут созданы файлы архива.\n"
                      "При выборе \"Настроить\" Вы сможете сменить архивный каталог.\n"
                      "При выборе \"Нет\" программа завершит работу.");
        EXPECT_EQ(script.asked()[0].buttons, QStringList({"Да", "Настроить", "Нет"}));
        // The callback would have made this file, so its absence shows that "Нет" ends the check
        // before any table is created.
        EXPECT_FALSE(exists(path("ARCH/LOCKS.DBF")));
    }
    {
        form_script::FormScript script;
        script.press(QStringLiteral("Да"));
        CheckArchiveCounter(&window, QStringLiteral("LOCKS.LCK"), QStringLiteral("LOCKS"));
        EXPECT_TRUE(hiddenWhileChecking);
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(counter(), QStringList({"ARCH/57"}));
    }
    {
        std::filesystem::create_directories(path("NEWARCH"));
        const QString chosen = QString::fromStdString(path("NEWARCH"));
        // The "Да" step has left a counter in ARCH, so the path must lead to a folder without one
        // for the question to come again.
        ArchiveFolderPath = folder("NOARCH");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        // Set before CreateSettings so that the settings made here use a config folder inside the
        // test's own; the old value is put back below.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(path("CONFIG")));
        CreateSettings();
        form_script::FormScript script;
        // The button opens the folder window as a second dialog, and the act step works in that
        // one: it picks NEWARCH and confirms.
        script.press(QStringLiteral("Настроить")).act([&](QDialog& d) {
            auto* dialog = qobject_cast<TfrmGetP*>(&d);
            ASSERT_TRUE(dialog);
            dialog->DirectoryListBox1->SetDirectory(chosen);
            dialog->btnSelect->click();
        });
        CheckArchiveCounter(&window, QStringLiteral("LOCKS.LCK"), QStringLiteral("LOCKS"));
        // The folder was chosen without a closing slash; the stored path has one.
        EXPECT_EQ(RealPath(ArchiveFolderPath), chosen + "/");
        EXPECT_EQ(counter("NEWARCH"), QStringList({"ARCH/57"}));
        // The new folder is the setting from now on, in the settings file and in its mirror.
        EXPECT_EQ(Settings()->SetGlobal->ArchDir->Value, ArchiveFolderPath);
        // Read before DestroySettings, so the new folder must have been saved by the check itself.
        EXPECT_NE(readFile(path("WORK/TALVIR.INI")).find("ArchDir=" + ArchiveFolderPath.toStdString()),
                  std::string::npos);
        EXPECT_TRUE(exists(path("WORK/VORARO.DBF")));
        DestroySettings();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    // The callback refers to locals of this test and must not outlive them.
    SetArchiveTablesCheck({});
}

TEST_F(ArchiveCounter, ArchiveTableThatDoesNotOpenIsAnError) {
    makeArchive("ARCH", numbers);
    makeTable(path("ARCH/LOCKS.DBF"), kCounterFields, {{"ARCH", ""}});
    // Plain text under a table's name: the file exists but cannot be opened as a table.
    writeFile(path("ARCH/ARCH_K.DBF"), "not a table");
    try {
        CheckArchiveCounter(nullptr, QStringLiteral("LOCKS.LCK"), QStringLiteral("LOCKS"));
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Невозможно монопольно открыть файл ARCH_K.DBF для\rпроверки архивных номеров."));
    }
    // The number is still blank. The other tables hold usable numbers, but a highest value found
    // without reading all tables is not written.
    EXPECT_EQ(counter(), QStringList({"ARCH/"}));
}

}  // namespace
