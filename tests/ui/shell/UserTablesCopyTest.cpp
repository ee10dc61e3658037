/*
 * Tests the copying of user table files to the PRINTER folder under a work folder: which files are
 * taken, that older copies are overwritten, and that failure is reported by a false result.
 */
#include "ui/shell/UserTablesCopy.h"

#include "ShellTestSupport.h"

#include <QFileInfo>

namespace {

class UserTablesCopy : public shelltest::ShellTest {};

TEST_F(UserTablesCopy, EveryFileOfTheUserTablesGoesToThePrinterFolderOverwriting) {
    EXPECT_EQ(UserTablesForPrinter().size(), 15);
    EXPECT_EQ(UserTablesForPrinter().first(), "USEROSN");
    EXPECT_EQ(UserTablesForPrinter().last(), "USEROP");
    writeFile("USEROSN.DBF", "new");
    // Lower case matches as well, and the copy keeps its spelling.
    writeFile("userosn.cdx");
    writeFile("USEROP.FPT");
    // The name begins with USEROP, so a match by prefix would wrongly take it.
    writeFile("USEROPX.DBF");  // another table
    writeFile("OTHER.DBF");
    QDir(QString::fromStdString(dir_.path())).mkpath("PRINTER");
    writeFile("PRINTER/USEROSN.DBF", "old");

    EXPECT_TRUE(CopyUserTablesInto(WorkDir));
    const QDir printer(path("PRINTER"));
    EXPECT_EQ(printer.entryList(QDir::Files, QDir::Name),
              (QStringList{"USEROP.FPT", "USEROSN.DBF", "userosn.cdx"}));
    QFile copied(path("PRINTER/USEROSN.DBF"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "new");
}

TEST_F(UserTablesCopy, AMissingWorkFolderOrAnUncreatableTargetFails) {
    // No such folder exists, so there is nothing to copy from.
    EXPECT_FALSE(CopyUserTablesInto(ProgramDir + "NOWHERE\\"));
    writeFile("PRINTER");  // a file where the folder should be
    writeFile("USERTOV.DBF");
    EXPECT_FALSE(CopyUserTablesInto(WorkDir));
}

}  // namespace
