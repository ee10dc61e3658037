// Archive numbers between workstations: LOCKS.DBF held by a second process, missing, in another folder,
// and broken, with the waiting window "Ждите..." worked as a user works it.
#include "core/startup/ArchiveCounter.h"

#include "UserTablesUpdateTest.h"
#include "core/base/LongProcess.h"
#include "core/ui/LongProcessForm.h"
#include "platform/rtl/Exceptions.h"
#include "support/ProcessHolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace usertables;

namespace {

const std::vector<Field> kNumberFields = {{"NAME", 'C', 10}, {"NUMBER", 'C', 10}};

// What the user sees of the waiting window: it is looked for every 20 ms; `step` runs once on every look
// while it shows, given the number of that look, and answers true when the user is done with it.
class WaitingUser {
  public:
    explicit WaitingUser(std::function<bool(TLongProcessForm& window, int look)> step)
        : step_(std::move(step)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    int looks = 0;
    QString text;
    bool cancelShown = false;
    std::optional<bool> sharedShown;  // the shared long-process window's state at the first look

  private:
    void look() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TLongProcessForm*>(w);
            if (!window || !window->isVisible() || window->windowTitle() != QStringLiteral("Ждите..."))
                continue;
            if (++looks == 1) {
                text = window->HintCaption->text();
                sharedShown = LongProcess().IsVisible();
                cancelShown = window->btnCancel->isVisible();
            }
            if (step_(*window, looks))
                timer_.stop();
        }
    }
    std::function<bool(TLongProcessForm&, int)> step_;
    QTimer timer_;
};

bool pressCancel(TLongProcessForm& window) {
    window.btnCancel->click();
    return true;
}

// The shared long-process window of the program, on show while the number is drawn.
class SharedWindow {
  public:
    SharedWindow() : previous_(SetLongProcess(&window_)) {
        window_.StartStepped(QStringLiteral("Подождите ..."),
                             QStringLiteral("Документ записывается в архив ..."), 1);
    }
    ~SharedWindow() { SetLongProcess(previous_); }
    TLongProcessForm window_;

  private:
    TLongProcess* previous_;
};

class ArchiveNumber : public FoldersTest {
  protected:
    void makeCounter(const std::string& sub, const char* value) {
        makeTable(path(sub + "/LOCKS.DBF"), kNumberFields, {{sub, value}});
    }
    QStringList counter(const std::string& sub = "ARCH") {
        return tableRows(path(sub + "/LOCKS.DBF"), {"NAME", "NUMBER"});
    }
    // Whether another station could take the table now: nobody holds it open.
    bool counterFree(const std::string& sub = "ARCH") {
        TLTable t;
        t.OpenMode = 2;
        t.SetNormalName(folder(sub) + QStringLiteral("LOCKS.DBF"));
        QString message;
        return t.TryOpen(message) == orDone;
    }
    // A second station that holds LOCKS.DBF open exclusively after it drew its own number.
    std::unique_ptr<testsupport::ProcessHolder> holdCounter(const std::string& sub, const char* drawn) {
        const std::string file = path(sub + "/LOCKS.DBF");
        return std::make_unique<testsupport::ProcessHolder>([file, drawn] {
            sx_Use(file, "HOLDER", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_Go(1);
            sx_Replace("NUMBER", xbase::kReplaceText, std::string_view(drawn));
            sx_Commit();
        });
    }
};

TEST_F(ArchiveNumber, TheSecondStationWaitsForTheCounterAndDrawsTheNextNumber) {
    makeCounter("ARCH", "41");
    auto holder = holdCounter("ARCH", "42");
    SharedWindow shared;
    WaitingUser user([&](TLongProcessForm&, int) {
        holder->release();
        return true;
    });
    EXPECT_EQ(NextArchiveNumber(1), 43);
    EXPECT_EQ(user.looks, 1);
    EXPECT_EQ(user.text, QStringLiteral("Файл архива занят другим пользователем."));
    EXPECT_TRUE(user.cancelShown);
    EXPECT_EQ(user.sharedShown, std::optional<bool>(false));
    EXPECT_TRUE(shared.window_.isVisible());
    EXPECT_EQ(counter(), QStringList{"ARCH/43"});
    EXPECT_TRUE(counterFree());
}

TEST_F(ArchiveNumber, OnlyTheOpenedCounterOrCancelEndsTheWait) {
    struct Case {
        const char* name;
        bool held;  // else the file is missing
        bool
            cancels;  // else the table comes free (the holder lets go, or the file is made) on the fifth look
        int number;
        const char* after;
    };
    const Case cases[] = {
        {"held, then cancelled", true, true, -1, "ARCH/41"},
        {"missing, then cancelled", false, true, -1, nullptr},
        {"missing, then made", false, false, 42, "ARCH/42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("ARCH/LOCKS.DBF"));
        std::unique_ptr<testsupport::ProcessHolder> holder;
        if (c.held) {
            makeCounter("ARCH", "41");
            holder = holdCounter("ARCH", "41");
        }
        SharedWindow shared;
        WaitingUser user([&](TLongProcessForm& window, int look) {
            if (look < 5)
                return false;
            if (c.cancels)
                return pressCancel(window);
            makeCounter("ARCH", "41");
            return true;
        });
        EXPECT_EQ(NextArchiveNumber(1), c.number);
        EXPECT_GE(user.looks, 5);
        EXPECT_EQ(user.sharedShown, std::optional<bool>(false));
        EXPECT_TRUE(shared.window_.isVisible());
        holder.reset();
        if (c.after)
            EXPECT_EQ(counter(), QStringList{c.after});
        else
            EXPECT_FALSE(exists(path("ARCH/LOCKS.DBF")));
    }
}

TEST_F(ArchiveNumber, TheCounterOfTheFolderGivenAndTheTableClosedAfterAnError) {
    std::filesystem::create_directories(path("OTHER"));
    makeCounter("ARCH", "41");
    makeCounter("OTHER", "7");
    // No window is wanted when the table opens at once.
    WaitingUser user([](TLongProcessForm& window, int) { return pressCancel(window); });
    EXPECT_EQ(NextArchiveNumber(1, folder("OTHER")), 8);
    EXPECT_EQ(NextArchiveNumber(1, folder("OTHER").chopped(1)), 9);
    EXPECT_EQ(NextArchiveNumber(1), 42);
    EXPECT_EQ(counter("OTHER"), QStringList{"OTHER/9"});
    EXPECT_EQ(counter("ARCH"), QStringList{"ARCH/42"});
    try {
        NextArchiveNumber(2, folder("OTHER"));
        ADD_FAILURE() << "a counter record that is not there passed";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("В файле ") + folder("OTHER") +
                                   QStringLiteral("LOCKS.DBF нет счетчика архивных номеров 2."));
    }
    EXPECT_TRUE(counterFree("OTHER"));
    EXPECT_EQ(counter("OTHER"), QStringList{"OTHER/9"});
    EXPECT_EQ(user.looks, 0);
}

}  // namespace
