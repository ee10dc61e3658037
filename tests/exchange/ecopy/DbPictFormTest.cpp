// The declaration pictures' window over a copy folder made by the test: the table made and read back by
// another xBase reader, adding picture files with the description prompts and the transmission limit,
// deleting with the pack at close, the grid, the zoom window and its keys, and the modal road in.
#include "exchange/ecopy/DbPictForm.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/ui/Win95Gauge.h"
#include "exchange/ecopy/ViewForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "support/FormScript.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace dbpictformtest {

// Region, date as day, month and two-digit year, and number, parted by slashes. The table keeps
// them in G071, G072 and G073.
const QString kKey = u"10005000/140803/0001234"_s;

// WorkDir is global, so the fixture points it at its own temporary folder and puts the old value
// back afterwards. The windows' saved settings in TALVIR.INI therefore land in that folder and
// cannot affect another test.
class DbPictFormTest : public ::testing::Test {
  protected:
    DbPictFormTest() : savedWorkDir_(WorkDir) { WorkDir = folder(); }
    ~DbPictFormTest() override { WorkDir = savedWorkDir_; }

    QString folder() const { return StoredFolder(QString::fromStdString(dir.path())); }
    // The file is flushed and closed when the QFile goes out of scope at the return, so the caller
    // gets the path of a complete file in stored form.
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(QString::fromStdString(dir.file(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return StoredPath(file.fileName());
    }
    // A plain red square encoded in memory; the format name picks the Qt image writer.
    static QByteArray image(const char* format, int side = 16) {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(picture);
        return bytes;
    }
    // A real JPEG padded after its end to a size.
    static QByteArray jpegOf(int size) {
        QByteArray bytes = image("jpg");
        // Bytes after the JPEG end marker do not disturb decoding, so the file stays a readable
        // picture while its length is exact. A size below the encoded length adds no padding.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        return bytes;
    }
    // The window's encoder: a real JPEG padded to the size scripted for the quality.
    TJpegEncoder encoder() {
        // The picture passed in is ignored; only the quality matters. Because the fixture is
        // captured by pointer, a test may change sizeAt or onEncode after the window has been
        // built, and the fixture must outlive the window.
        return [this](const QImage&, int quality) {
            asked.push_back(quality);
            // Runs in the middle of the adding, where the panels and the wait cursor can be
            // observed.
            if (onEncode)
                onEncode();
            QByteArray bytes = image("jpg");
            // The padding is cut off at zero, so a scripted size smaller than the real JPEG
            // returns the JPEG as it is.
            bytes.append(QByteArray(std::max<int>(sizeAt(quality) - int(bytes.size()), 0), '\0'));
            return bytes;
        };
    }
    // The stored pictures of the table: DESCR and the PICT bytes, record by record.
    std::vector<std::pair<QString, QByteArray>> stored() {
        std::vector<std::pair<QString, QByteArray>> rows;
        // The sx_ calls work on one selected area shared with an open window. It is remembered
        // here and selected again at the end, or the window would go on in the wrong table.
        const int before = sx_WorkArea({});
        sx_Use(dir.file("DCLPICT.DBF"), "READBACK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            // A deleted record stays in the file, only marked, until the pack; for the tests it no
            // longer counts as stored.
            if (sx_Deleted())
                continue;
            EXPECT_EQ(sx_GetTrimString("TYPE"), "JPG");
            // The length is passed on explicitly, since picture bytes contain zeros that would end
            // a plain C string.
            const std::string bytes = sx_GetMemoBytes("PICT");
            rows.emplace_back(QString::fromStdString(sx_GetTrimString("DESCR")),
                              QByteArray(bytes.data(), qsizetype(bytes.size())));
        }
        sx_Close();
        sx_Select(before);
        return rows;
    }

    testsupport::TempDir dir;
    // The default of 1000 bytes is accepted at the first quality tried; tests of the refusal
    // script a larger size.
    std::function<int(int)> sizeAt = [](int) { return 1000; };
    std::vector<int> asked;
    std::function<void()> onEncode;
    rtl::ScriptedQuestioner user;

  private:
    QString savedWorkDir_;
};

TEST_F(DbPictFormTest, TheTableIsMadeForTheDeclarationAndAnotherReaderReadsItBack) {
    TfrmDbPict window(nullptr, encoder());
    window.Prepare(kKey, folder());
    // The title holds a shorter form of the key, 100 and 000123, while the grid below shows the
    // key in full.
    EXPECT_EQ(window.windowTitle().toStdString(), "Изображения к ГТД № 100/140803/000123");
    // The new table has no record yet, so there is nothing to delete; the first picture added
    // enables the action.
    EXPECT_FALSE(window.actDelete->isEnabled());
    ASSERT_EQ(window.DBGrid->Columns().Count(), 2);
    EXPECT_EQ(window.DBGrid->Columns().ColumnInfAt(0)->Caption, u"Номер ГТД"_s);
    EXPECT_EQ(window.DBGrid->Columns().ColumnInfAt(0)->DisplayWidth, 23);
    EXPECT_EQ(window.DBGrid->Columns().ColumnInfAt(1)->Caption, u"Описание"_s);
    EXPECT_EQ(window.DBGrid->Columns().ColumnInfAt(1)->DisplayWidth, 50);
    // Answers are queued before the call, because AddPictures asks for the description while it
    // runs.
    user.inputAnswer(u"Скан первой страницы"_s);
    window.AddPictures({write("PAGE.JPG", image("jpg"))});
    EXPECT_TRUE(window.actDelete->isEnabled());
    EXPECT_EQ(window.DBGrid->Columns().ColumnInfAt(0)->GetValueText(), u"10005000/140803/0001234"_s);
    EXPECT_FALSE(window.imPicture->pixmap().isNull());
    // The window is closed first, so the other process reads the table as it is left on disk.
    window.done(QDialog::Accepted);

    QProcess py;
    // Needs Python 3 with its dbf module. The table is read with code page 866, which is how the
    // Russian description has to be stored to come back intact.
    py.start(u"/usr/bin/python3"_s,
             {u"-c"_s,
              u"import dbf,sys\n"
              "t=dbf.Table(sys.argv[1], codepage='cp866'); t.open()\n"
              "print(';'.join(t.structure()))\n"
              "for r in t: print(r.g071 + '|' + str(r.g072) + '|' + r.g073 + '|' + r.descr.strip() + '|' + "
              "r.type)\n"_s,
              QString::fromStdString(dir.file("DCLPICT.DBF"))});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One line for the structure and one for the single record.
    ASSERT_EQ(lines.size(), 2) << py.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0].toUpper().remove(u' '), u"G071C(8);G072D;G073C(7);DESCRC(50);TYPEC(3);PICTM"_s);
    // The key's 140803 has become a real date, 14 August 2003.
    EXPECT_EQ(lines[1], u"10005000|2003-08-14|0001234|Скан первой страницы|JPG"_s);
}

TEST_F(DbPictFormTest, AFolderWhereNoTableCanBeMadeShowsNoWindow) {
    form_script::FormScript script;  // no step: a window shown would fail the test
    try {
        // The folder does not exist, so making the table fails and the exception has to leave
        // before any window is shown.
        ShowDeclarationPictures(kKey, folder() + u"NOSUCHDIR\\"_s, encoder());
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"CreateExec.Failed"_s);
    }
    // A table file that is no table cannot be opened.
    write("DCLPICT.DBF", "this is no table");
    // A failed open asks whether to try again; cancelling ends the attempts and lets the error
    // through.
    user.answer(rtl::mrCancel);  // the open's offer to try again
    try {
        ShowDeclarationPictures(kKey, folder(), encoder());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(), "Невозможно открыть базу изображений!");
    }
}

TEST_F(DbPictFormTest, FilesAreAddedLastFirstWithinTheLimit) {
    TfrmDbPict window(nullptr, encoder());
    window.Prepare(kKey, folder());
    // A JPEG of exactly the limit is stored byte for byte. One byte more sends it through the
    // encoder, whose result here has 1000 bytes.
    const QByteArray exact = jpegOf(PictureSizeLimit);
    const QString files[] = {write("EXACT.JPG", exact), write("LARGER.JPG", jpegOf(PictureSizeLimit + 1)),
                             write("PLAIN.BMP", image("bmp")), write("CANCEL.JPG", image("jpg")),
                             write("OTHER.PNG", image("png"))};
    // Files are taken from the last to the first, so descriptions are queued in that order.
    // Descriptions and message answers are separate queues: the mrOk for OTHER.PNG stands last in
    // the chain although that file is the first to be handled.
    user.inputAnswer(std::nullopt)  // CANCEL.JPG
        .inputAnswer(u"bmp"_s)
        .inputAnswer(u"larger"_s)
        .inputAnswer(u"exact"_s)
        .answer(rtl::mrOk);  // OTHER.PNG: no picture to store
    window.AddPictures({files[0], files[1], files[2], files[3], files[4]});
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Неудача загрузки рисунка "_s + files[4]);
    // Five files but four prompts: the PNG fails before a description is asked for.
    ASSERT_EQ(user.inputs().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Prompt 0 belongs to files[3], the cancelled one, and prompt 3 to files[0].
        const QString file = files[3 - i];
        EXPECT_EQ(user.inputs()[i].title, u"Ввод изображения из "_s + file);
        EXPECT_EQ(user.inputs()[i].prompt, u"Введите описание изображения"_s);
        EXPECT_EQ(user.inputs()[i].value, file);
    }
    const auto rows = stored();
    // The PNG and the file with the cancelled description leave no record.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, u"bmp"_s);
    EXPECT_EQ(rows[1].first, u"larger"_s);
    EXPECT_EQ(rows[1].second.size(), 1000);
    EXPECT_EQ(rows[2].first, u"exact"_s);
    EXPECT_EQ(rows[2].second, exact);
    // The panels are clear again once the pictures are in.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(window.Panel(i)->text().isEmpty()) << i;
    EXPECT_FALSE(window.ProgressBar->isVisible());
}

TEST_F(DbPictFormTest, APictureTooLargeAtEveryQualityIsRefusedAndAnUnreadableFileEndsTheAdding) {
    TfrmDbPict window(nullptr, encoder());
    window.Prepare(kKey, folder());
    // Above the limit at every quality, so each try fails and the picture is refused.
    sizeAt = [](int) { return 70000; };
    user.answer(rtl::mrOk);
    const QString huge = write("HUGE.BMP", image("bmp"));
    QStringList panels;
    // The panels are cleared once the adding ends, so their texts are collected during each
    // encoding.
    onEncode = [&] {
        panels << window.Panel(0)->text() + u'|' + window.Panel(1)->text();
        // Without an override cursor Qt returns null; the arrow then stands in, so the check fails
        // instead of crashing.
        EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                  Qt::WaitCursor);
    };
    window.AddPictures({huge});
    // The hook refers to locals of this test while the fixture outlives them, and it must not add
    // to the panels during the next call.
    onEncode = {};
    // The quality is halved with integer division, 50, 25, 12, 6, 3, and no try follows at 1.
    EXPECT_EQ(asked, (std::vector<int>{50, 25, 12, 6, 3}));
    ASSERT_EQ(panels.size(), 5);
    EXPECT_EQ(panels[0], u"Загрузка "_s + huge + u"|Сжатие: 50%"_s);
    EXPECT_EQ(panels[4], u"Загрузка "_s + huge + u"|Сжатие: 3%"_s);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text,
              u"Картинка "_s + huge + u" слишком большая для передачи в ЦО (70000 байт)"_s);

    // The broken file is the last and so the first taken: the good one before it is never reached.
    sizeAt = [](int) { return 1000; };
    EXPECT_THROW(window.AddPictures({write("GOOD.JPG", image("jpg")), write("BROKEN.JPG", "no picture")}),
                 std::exception);
    // No prompt for either call: the oversized picture was refused before its description was
    // asked, and the broken file stopped the second call.
    EXPECT_TRUE(user.inputs().empty());
    EXPECT_TRUE(stored().empty());
    // The wait cursor must be taken back even when an exception leaves the adding.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DbPictFormTest, DeletingAsksAndThePackAtCloseRemovesTheRecord) {
    {
        TfrmDbPict window(nullptr, encoder());
        window.Prepare(kKey, folder());
        user.inputAnswer(u"a"_s).inputAnswer(u"b"_s);
        window.AddPictures({write("A.JPG", image("jpg")), write("B.JPG", image("jpg"))});
        // The first DeleteClick gets No and changes nothing; the second gets Yes and marks one
        // record.
        user.answer(rtl::mrNo).answer(rtl::mrYes);
        window.DeleteClick();
        EXPECT_EQ(stored().size(), 2u);
        window.DeleteClick();
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_EQ(user.questions()[0].text, u"Вы действительно хотите удалить рисунок?"_s);
        EXPECT_EQ(stored().size(), 1u);
        window.done(QDialog::Accepted);
    }
    TSouz table;
    table.SetNormalName(folder() + u"DCLPICT.DBF"_s);
    ASSERT_EQ(table.OpenWithRetry(), 1);
    // stored() skips marked records and would give 1 even without the pack, so the table's own
    // record count is checked here.
    EXPECT_EQ(table.recordCount(), 1u);
}

TEST_F(DbPictFormTest, OnlyTheDeclarationsPicturesShowAndANonPictureShowsNothing) {
    TfrmDbPict other(nullptr, encoder());
    // The middle part is not a date, so the record is kept without one, and the grid shows six
    // blanks in its place.
    other.Prepare(u"10005000/DATE/0001234"_s, folder());
    user.inputAnswer(u"undated"_s);
    other.AddPictures({write("U.JPG", image("jpg"))});
    // A record of the declaration whose field holds no picture.
    {
        const int before = sx_WorkArea({});
        // Opened shared and under its own alias, because the first window still has the same table
        // open.
        sx_Use(dir.file("DCLPICT.DBF"), "BROKEN", xbase::kOpenShared, xbase::kDriverCdx);
        sx_AppendBlank();
        sx_Replace("G071", xbase::kReplaceText, std::string_view("10005000"));
        sx_Replace("G072", xbase::kReplaceText, std::string_view("20030814"));
        sx_Replace("G073", xbase::kReplaceText, std::string_view("0001234"));
        sx_Replace("TYPE", xbase::kReplaceText, std::string_view("BMP"));
        // TYPE claims a bitmap while the bytes are plain text, so decoding must fail.
        sx_PutMemoBytes("PICT", "no picture at all");
        // Written out before closing, so that the next window finds the record.
        sx_Commit();
        sx_Close();
        sx_Select(before);
    }
    EXPECT_EQ(other.DBGrid->Columns().ColumnInfAt(0)->GetValueText(), u"10005000/      /0001234"_s);
    other.done(QDialog::Accepted);

    TfrmDbPict window(nullptr, encoder());
    window.Prepare(kKey, folder());
    // The table holds two records, but only the one whose three key fields match is visible.
    EXPECT_EQ(window.Images()->visibleCount(), 1u);
    // A record that cannot be drawn can still be deleted; its picture area just stays empty.
    EXPECT_TRUE(window.actDelete->isEnabled());
    EXPECT_TRUE(window.imPicture->pixmap().isNull());
}

TEST_F(DbPictFormTest, TheZoomWindowFollowsTheRecordAndKeepsItsKeys) {
    TfrmDbPict window(nullptr, encoder());
    window.Prepare(kKey, folder());
    user.inputAnswer(u"big picture"_s);
    // 600 pixels a side exceeds the 300 by 200 zoom window in both directions, giving both scroll
    // bars a range to move in.
    window.AddPictures({write("BIG.JPG", image("jpg", 600))});
    window.show();
    window.actStretch->trigger();
    EXPECT_TRUE(window.actStretch->isChecked());
    EXPECT_TRUE(window.imPicture->hasScaledContents());

    window.actZoomWindow->trigger();
    TViewForm* zoom = window.ZoomWindow();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->windowTitle(), u"big picture"_s);
    // The zoom window keeps the picture's own size even though the main window is stretching it.
    EXPECT_EQ(zoom->Picture()->size(), QSize(600, 600));
    zoom->resize(300, 200);
    // Lets the resize reach the layout, so the viewport height and scroll ranges are current
    // before the keys are measured.
    QApplication::processEvents();
    QScrollBar* vertical = zoom->Scroller()->verticalScrollBar();
    QScrollBar* horizontal = zoom->Scroller()->horizontalScrollBar();
    const auto press = [&](int key) {
        // sendEvent delivers the key before it returns, so scroll positions can be read right
        // after a press.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(zoom, &event);
    };
    press(Qt::Key_PageDown);
    EXPECT_EQ(vertical->value(), zoom->Scroller()->viewport()->height());
    // Back to the top, so that the following Down lands at exactly one step.
    press(Qt::Key_PageUp);
    press(Qt::Key_Down);
    EXPECT_EQ(vertical->value(), vertical->singleStep());
    press(Qt::Key_Right);
    EXPECT_EQ(horizontal->value(), horizontal->singleStep());
    // Neither key is handled: the position stays at one step, and Home does not jump to the top.
    press(Qt::Key_A);
    press(Qt::Key_Home);
    EXPECT_EQ(vertical->value(), vertical->singleStep());
    EXPECT_TRUE(zoom->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(zoom->isVisible());
    // Closing by Escape has to release the toggle in the main window too.
    EXPECT_FALSE(window.actZoomWindow->isChecked());
    window.done(QDialog::Accepted);

    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    // The empty default makes a missing entry fail the comparison.
    EXPECT_EQ(ini.readString(u"TViewForm"_s, u"Saved"_s, QString()), u"1"_s);
    EXPECT_EQ(ini.readString(u"DbPict"_s, u"Saved"_s, QString()), u"1"_s);
    EXPECT_FALSE(ini.readString(u"DbPict"_s, u"PictureWidth"_s, QString()).isEmpty());
}

TEST_F(DbPictFormTest, TheWindowRunsModallyAndAddsFromTheFileDialog) {
    const QString a = write("A.JPG", image("jpg"));
    const QString b = write("B.BMP", image("bmp"));
    // B.BMP is the last file chosen and so the first to ask.
    user.inputAnswer(u"b"_s).inputAnswer(u"a"_s);
    form_script::FormScript script;
    QString title;
    // The steps nest: trigger() opens the file dialog, which the second step answers while this
    // one is still waiting. Only then does close() end the window's modal run.
    script.act([&](QDialog& dialog) {
        title = dialog.windowTitle();
        static_cast<TfrmDbPict&>(dialog).actAdd->trigger();
        dialog.close();
    });
    script.act([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.windowTitle(), u"Укажите файлы с изображениями"_s);
        EXPECT_EQ(StoredFolder(files.directory().absolutePath()), folder());
        // Quoted names parted by a blank are how the dialog takes several files at once.
        files.selectFile(u"\"A.JPG\" \"B.BMP\""_s);
        dialog.accept();
    });
    ShowDeclarationPictures(kKey, folder(), encoder());
    EXPECT_EQ(title.toStdString(), "Изображения к ГТД № 100/140803/000123");
    ASSERT_EQ(user.inputs().size(), 2u);
    EXPECT_EQ(user.inputs()[0].value, b);
    EXPECT_EQ(user.inputs()[1].value, a);
    EXPECT_EQ(stored().size(), 2u);
}

}  // namespace dbpictformtest
